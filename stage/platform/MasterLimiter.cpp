#include "stage/platform/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

constexpr double kAttackSeconds = 0.001;
// Longer than a period of the lowest key (A0, 36 ms), so the gain does not follow the
// waveform of a bass note.
constexpr double kHoldSeconds = 0.05;
constexpr double kFastReleaseSeconds = 0.03;
// A chord's attack overshoots for a few milliseconds: too short to move the slow gain
// by more than a tenth of a decibel.
constexpr double kSlowAttackSeconds = 0.2;
constexpr double kSlowReleaseSeconds = 0.8;

float shareOfFrame(double seconds, int sampleRate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sampleRate)));
}

}  // namespace

MasterLimiter::MasterLimiter(int sampleRate)
    : attackStep(static_cast<float>(1.0 / (kAttackSeconds * sampleRate))),
      holdFrames(static_cast<int>(kHoldSeconds * sampleRate)),
      fastReleaseShare(shareOfFrame(kFastReleaseSeconds, sampleRate)),
      slowAttackShare(shareOfFrame(kSlowAttackSeconds, sampleRate)),
      slowReleaseShare(shareOfFrame(kSlowReleaseSeconds, sampleRate)) {}

void MasterLimiter::reset() {
    fastGain = slowGain = gain = 1.0f;
    holdLeft = 0;
}

// Slope 1 at the knee, so the bend is smooth, and never reaching the ceiling.
float MasterLimiter::clip(float value) {
    const float size = std::fabs(value);
    if (size <= kKnee) return value;
    constexpr float room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((size - kKnee) / room), value);
}

void MasterLimiter::process(float* left, float* right, int frames) {
    float loudest = 0;
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        required[i] = peak > kLimit ? kLimit / peak : 1.0f;
        loudest = std::max(loudest, peak);
    }
    // A block below the knee, met at full gain, passes as it is: the common case.
    if (loudest <= kKnee && gain == 1.0f) return;
    // Backwards, so the gain is already down by the time a peak arrives.
    for (int i = frames - 2; i >= 0; --i) required[i] = std::min(required[i], required[i + 1] + attackStep);
    for (int i = 0; i < frames; ++i) {
        if (required[i] < fastGain) {
            fastGain = required[i];
            holdLeft = holdFrames;
        } else if (holdLeft > 0) {
            --holdLeft;
        } else {
            fastGain = std::min(required[i], fastGain + (1.0f - fastGain) * fastReleaseShare);
        }
        // Down only while the overload lasts, not while the fast gain holds after it.
        slowGain +=
            required[i] < slowGain ? (required[i] - slowGain) * slowAttackShare : (1.0f - slowGain) * slowReleaseShare;
        gain = std::min(fastGain, slowGain);
        if (gain > 0.99999f) fastGain = slowGain = gain = 1.0f;
        left[i] = clip(left[i] * gain);
        right[i] = clip(right[i] * gain);
    }
}

}  // namespace stage

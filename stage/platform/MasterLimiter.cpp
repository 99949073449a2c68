#include "stage/platform/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

constexpr double kAttackSeconds = 0.001;
// Longer than a period of the lowest key (A0, 36 ms), so the gain does not follow the
// waveform of a bass note.
constexpr double kHoldSeconds = 0.05;
constexpr double kReleaseSeconds = 0.25;

}  // namespace

MasterLimiter::MasterLimiter(int sampleRate)
    : attackStep(static_cast<float>(1.0 / (kAttackSeconds * sampleRate))),
      holdFrames(static_cast<int>(kHoldSeconds * sampleRate)),
      releaseShare(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)))) {}

void MasterLimiter::reset() {
    gain = 1.0f;
    holdLeft = 0;
}

void MasterLimiter::process(float* left, float* right, int frames) {
    bool over = false;
    for (int i = 0; i < frames; ++i) {
        float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        required[i] = peak > kCeiling ? kCeiling / peak : 1.0f;
        over |= peak > kCeiling;
    }
    // A block that fits, met at full gain, passes as it is: the common case.
    if (!over && gain == 1.0f) return;
    // Backwards, so the gain is already down by the time a peak arrives.
    for (int i = frames - 2; i >= 0; --i) required[i] = std::min(required[i], required[i + 1] + attackStep);
    for (int i = 0; i < frames; ++i) {
        if (required[i] < gain) {
            gain = required[i];
            holdLeft = holdFrames;
        } else if (holdLeft > 0) {
            --holdLeft;
        } else {
            gain = std::min(required[i], gain + (1.0f - gain) * releaseShare);
            if (gain > 0.99999f) gain = 1.0f;
        }
        left[i] *= gain;
        right[i] *= gain;
    }
}

}  // namespace stage

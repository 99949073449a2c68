/*
 * Converts velocity to gain and back along one decibel line.
 */
#include "Classes/Sprite/NoteVelocity.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxVelocity = 127;
}

float NoteVelocity::getGain(int velocity) {
    const int clamped = std::clamp(velocity, 1, kMaxVelocity);
    // Velocity 64 gives -40 * 63 / 126 = -20 dB, a gain of 0.1.
    const float decibels = kSoftestDecibels * float(kMaxVelocity - clamped) / float(kMaxVelocity - 1);
    return std::pow(10.0f, decibels / 20.0f);
}

int NoteVelocity::getVelocity(float gain) {
    // The floor keeps zero out of the logarithm.
    const float decibels = 20.0f * std::log10(std::max(gain, 1e-6f));
    const float velocity = float(kMaxVelocity) - float(kMaxVelocity - 1) * decibels / kSoftestDecibels;
    return std::clamp(int(std::lround(velocity)), 1, kMaxVelocity);
}

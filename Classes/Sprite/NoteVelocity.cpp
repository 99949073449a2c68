#include "Classes/Sprite/NoteVelocity.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxVelocity = 127;
}

float NoteVelocity::getGain(int velocity) {
    const int clamped = std::clamp(velocity, 1, kMaxVelocity);
    const float decibels = kSoftestDecibels * float(kMaxVelocity - clamped) / float(kMaxVelocity - 1);
    return std::pow(10.0f, decibels / 20.0f);
}

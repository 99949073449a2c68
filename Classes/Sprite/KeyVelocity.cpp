/*
 * Maps a touch to a level, and a level to a gain.
 */
#include "Classes/Sprite/KeyVelocity.h"

#include <algorithm>
#include <cmath>

float KeyVelocity::getGain(float level) {
    // Level 0.5 gives -15 dB, a gain of about 0.18.
    const float decibels = -kRangeDecibels * (1 - std::clamp(level, 0.0f, 1.0f));
    return std::pow(10.0f, decibels / 20);
}

float KeyVelocity::getTouchLevel(const stage::Rect& box, stage::Vec2 position, float pressure) {
    // A box without height would divide by zero.
    if (box.size.height <= 0) return 1;
    const float fromFront = (position.y - box.origin.y) / box.size.height;
    const float level = 1 - std::clamp(fromFront, 0.0f, 1.0f);
    return pressure > 0 ? level * std::min(pressure, 1.0f) : level;
}

/*
 * Turns where and how hard a key is touched into a level, a level into a gain, and a gain into a
 * low-pass frequency.
 */
#include "Classes/Sprite/KeyVelocity.h"

#include <algorithm>
#include <cmath>

#include "Classes/Sprite/KeyNotes.h"

float KeyVelocity::getGain(float level) {
    const float decibels = -kRangeDecibels * (1 - std::clamp(level, 0.0f, 1.0f));
    // Level 0 gives -30 dB, a gain of about 0.032.
    return std::pow(10.0f, decibels / 20);
}

float KeyVelocity::getTouchLevel(const stage::Rect& box, stage::Vec2 position, float pressure) {
    // A box with no height has no front or back, so the press is full and nothing divides by zero.
    if (box.size.height <= 0) return 1;
    const float fromFront = (position.y - box.origin.y) / box.size.height;
    const float level = 1 - std::clamp(fromFront, 0.0f, 1.0f);
    return pressure > 0 ? level * std::min(pressure, 1.0f) : level;
}

float KeyVelocity::getLowPassHz(int keyIndex, float gain) {
    if (gain >= 1.0f) return 0;
    const float decibels = 20 * std::log10(std::max(gain, 1e-6f));
    // No duller below -20 dB, only quieter, so the softest touch is still heard.
    const float cutoff = kLowPassAt20DecibelsHz * std::exp2(std::max(decibels + 20, 0.0f) / kDecibelsPerOctave);
    const float fundamental = 440.0f * std::exp2(float(KeyNotes::noteOfKey(keyIndex) - 69) / 12);
    // For C8, about 4186 Hz, the floor is some 1674 Hz, which replaces the 600 Hz of a soft press.
    return std::max(cutoff, kLowestLowPassOfFundamental * fundamental);
}

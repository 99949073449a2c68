#pragma once
// How loud a press sounds: a level from 0 (softest) to 1 (full, the level every press
// has unless touch velocity is on), and the gain a level plays at, the two ends
// kRangeDecibels apart on a decibel scale, as loudness is heard.
#include "stage/core/Rect.h"
#include "stage/core/Vec2.h"

class KeyVelocity {
public:
    static constexpr float kRangeDecibels = 30;

    // Levels outside 0..1 count as the nearest end.
    static float getGain(float level);
    // A touch at `position` on a key whose picture covers `box` (both in the key's
    // parent's space): full at the front edge (the box's bottom, where a finger strikes
    // a real key hardest), softest at the back. A pressure the device reports (0..1]
    // scales the level; 0 or less means none was reported.
    static float getTouchLevel(const stage::Rect& box, stage::Vec2 position, float pressure);
};

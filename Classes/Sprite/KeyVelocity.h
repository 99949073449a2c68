#pragma once
// How loud a press sounds: a level from 0 (softest) to 1 (full, the level every press
// has unless touch velocity is on), and the gain a level plays at, the two ends
// kRangeDecibels apart on a decibel scale, as loudness is heard. And how dull: a hammer
// that strikes slower wakes fewer of the string's upper partials, so a softer press
// plays through a low-pass that falls an octave every kDecibelsPerOctave, from beyond
// what the mix carries (none) down to about -4 dB, to 600 Hz at -20 dB and softer, but
// never below 0.4 of the key's fundamental. A treble key is nearly its fundamental alone; only a low-pass
// below it (that takes some 17 dB off it) dulls what little else it has.
#include "stage/core/Rect.h"
#include "stage/core/Vec2.h"

class KeyVelocity {
public:
    static constexpr float kRangeDecibels = 30;
    static constexpr float kDecibelsPerOctave = 3;
    static constexpr float kLowPassAt20DecibelsHz = 600;
    static constexpr float kLowestLowPassOfFundamental = 0.4f;

    // The low-pass a press at `gain` plays key `keyIndex` through; 0 (none) at full gain.
    static float getLowPassHz(int keyIndex, float gain);

    // Levels outside 0..1 count as the nearest end.
    static float getGain(float level);
    // A touch at `position` on a key whose picture covers `box` (both in the key's
    // parent's space): full at the front edge (the box's bottom, where a finger strikes
    // a real key hardest), softest at the back. A pressure the device reports (0..1]
    // scales the level; 0 or less means none was reported.
    static float getTouchLevel(const stage::Rect& box, stage::Vec2 position, float pressure);
};

#pragma once
// Moves a sound's pitch by a fraction of a cent or more by resampling it through a
// windowed sinc (32 taps, Blackman window, 1024 phases between which it interpolates),
// which keeps the partials up to 20 kHz at 48 kHz as they were. The sound gets shorter
// as it gets higher, by the same ratio.
#include "tools/samples/MonoSound.h"

class Retune {
public:
    static MonoSound byCents(const MonoSound& sound, double cents);
};

#pragma once
// Cuts a rendered note into the key sample the keyboard plays: from its first sound
// (a few samples before it reaches 1 % of its peak) to where its natural decay has fallen
// `cutDb` below its loudest stretch (the RMS of 20 ms blocks against the loudest block's,
// close to how KeySampleMeter reads the tail) but no sooner than `leastSeconds`, then a
// short fade so the end is no step; scaled so that its peak sits at `peakDb` of full scale.
#include <optional>
#include <string>

#include "tools/samples/MonoSound.h"

class KeyShape {
public:
    struct Aim {
        double peakDb = -6;
        double cutDb = -46;
        double leastSeconds = 0;
        double fadeSeconds = 0.1;
    };

    // Nothing, and why in `problem`, when the note is silent or still above `cutDb`
    // (or short of `leastSeconds`) where the render ends.
    static std::optional<MonoSound> shape(const MonoSound& note, const Aim& aim, std::string& problem);
    // As 16-bit PCM WAV; false when the file cannot be written.
    static bool writeWav(const MonoSound& sound, const std::string& path);
};

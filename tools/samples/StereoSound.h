#pragma once
// A two-channel render of one note, as fluidsynth writes it raw: 32-bit floats,
// interleaved left and right, full scale ±1.
#include <array>
#include <optional>
#include <string>

#include "tools/samples/MonoSound.h"

struct StereoSound {
    std::array<MonoSound, 2> channels;  // left, right

    // Nothing, and why in `problem`, when the file cannot be read or holds no whole frame.
    static std::optional<StereoSound> readRawFloat(const std::string& path, int sampleRate, std::string& problem);
};

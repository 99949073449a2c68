#pragma once
// A sound decoded whole into one channel of floats, full scale ±1. Several channels are
// averaged, which for the key samples (mono) changes nothing.
#include <optional>
#include <string>
#include <vector>

struct MonoSound {
    int sampleRate = 0;
    std::vector<float> samples;

    double getSeconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }

    // The MP3 at `path` as libmpg123 decodes it; nothing, and why in `problem`, when it
    // cannot be opened or the decoder stops on an error.
    static std::optional<MonoSound> decodeMp3(const std::string& path, std::string& problem);
};

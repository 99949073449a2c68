/*
 * Reads a headerless file of interleaved floats whole and splits it into two channels of equal
 * length. The file carries no sample rate, so the caller's is taken as given.
 */
#include "tools/samples/StereoSound.h"

#include <algorithm>
#include <fstream>
#include <vector>

std::optional<StereoSound> StereoSound::readRawFloat(const std::string& path, int sampleRate, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return std::nullopt;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds down to whole frames of 8 bytes: 20 bytes give 2 frames and the last 4 are ignored.
    const std::size_t frames = bytes.size() / (2 * sizeof(float));
    if (frames == 0) {
        problem = "holds no frame";
        return std::nullopt;
    }
    std::vector<float> interleaved(2 * frames);
    // Copied as bytes, so the floats take the machine's own byte order.
    std::copy_n(bytes.data(), interleaved.size() * sizeof(float), reinterpret_cast<char*>(interleaved.data()));
    StereoSound sound;
    for (std::size_t c = 0; c < 2; ++c) {
        sound.channels[c].sampleRate = sampleRate;
        sound.channels[c].samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) sound.channels[c].samples[i] = interleaved[2 * i + c];
    }
    return sound;
}

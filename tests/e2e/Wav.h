#pragma once
// The mix the program writes with --audio-out, read back as mono samples, and the level
// of a narrow band of it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace wav {

constexpr int kRate = 48000;

// Empty unless it is the 48 kHz stereo 16-bit WAV the program writes.
inline std::vector<float> read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint16_t channels = 0;
    uint32_t rate = 0;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return {};
    std::memcpy(&channels, &bytes[22], 2);
    std::memcpy(&rate, &bytes[24], 4);
    if (channels != 2 || rate != kRate) return {};
    std::vector<float> mono((bytes.size() - 44) / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t frame[2];
        std::memcpy(frame, &bytes[44 + 4 * i], 4);
        mono[i] = (float(frame[0]) + float(frame[1])) / 2;
    }
    return mono;
}

// The level in dB of a narrow band around `hertz` over `length` samples from `start`
// (at `rate`): the Goertzel filter on a Hann window, which leaves a semitone's neighbour out.
inline double bandLevel(const std::vector<float>& mono, size_t start, size_t length, double hertz,
                        double rate = kRate) {
    const double k = 2 * std::cos(2 * std::numbers::pi * hertz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < length; ++i) {
        double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(length - 1));
        double s0 = double(mono[start + i]) * hann + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = (s1 * s1 + s2 * s2 - k * s1 * s2) / (double(length) * double(length));
    return 10 * std::log10(power + 1e-12);
}

}  // namespace wav

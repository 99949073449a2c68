#pragma once
// Test sounds: a square wave, so every sample of the tone has the same magnitude and a
// mixed level can be checked exactly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Interleaved stereo, 48 kHz: `seconds` of a 375 Hz square wave of `amplitude`.
inline std::vector<int16_t> squareWave(double seconds, int16_t amplitude) {
    size_t frames = static_cast<size_t>(seconds * 48000);
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = (i / 64) % 2 ? amplitude : static_cast<int16_t>(-amplitude);
    return samples;
}

// Writes the wave as a 48 kHz stereo 16-bit WAV file, the mixer's own format.
inline bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    auto le = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> h;
    for (char c : std::string("RIFF")) h.push_back(static_cast<uint8_t>(c));
    le(h, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
    le(h, 16, 4), le(h, 1, 2), le(h, 2, 2), le(h, 48000, 4), le(h, 48000 * 4, 4), le(h, 4, 2), le(h, 16, 2);
    for (char c : std::string("data")) h.push_back(static_cast<uint8_t>(c));
    le(h, dataBytes, 4);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size() &&
              std::fwrite(samples.data(), 2, samples.size(), f) == samples.size();
    return std::fclose(f) == 0 && ok;
}

/*
 * Cuts a note to a keyboard sample and writes it as a 16-bit mono WAV. Shaping trims the quiet
 * start, finds where the sound has died away, fades it out from there and scales it to the wanted
 * peak. The thresholds are relative to the note itself, so its original loudness does not move the
 * cuts. A note that cannot be shaped yields no value and a reason in `problem`.
 */
#include "tools/samples/KeyShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Within a few samples of the 1 % onset the keyboard's samples start at.
constexpr double kStartDb = -42;
constexpr double kBlockSeconds = 0.02;

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

// The end of the last 20 ms block whose RMS lies above `cutDb` of the loudest block's, in
// frames. A 20 ms block is at least as loud as the loudest 50 ms window the tail is read
// against, so the cut is never early by that reading.
std::size_t endOfSound(const std::vector<float>& samples, std::size_t block, double cutDb) {
    std::vector<double> meanSquares;
    // A remainder shorter than one block at the end is not looked at.
    for (std::size_t first = 0; first + block <= samples.size(); first += block) {
        double sum = 0;
        for (std::size_t i = first; i < first + block; ++i) sum += double(samples[i]) * double(samples[i]);
        meanSquares.push_back(sum / double(block));
    }
    const double loudest = meanSquares.empty() ? 0 : *std::max_element(meanSquares.begin(), meanSquares.end());
    // The cut applies to mean squares, hence the division by 10 and not 20: -60 dB becomes a
    // factor of one millionth.
    const double floor = loudest * std::pow(10.0, cutDb / 10);
    const auto last = std::find_if(meanSquares.rbegin(), meanSquares.rend(), [&](double m) { return m > floor; });
    // The reverse distance is the block's index plus one, which makes the product its end: with
    // index 4 as the last loud block and 882 frames a block, 5 × 882 = 4410. Silence gives 0.
    return block * std::size_t(meanSquares.rend() - last);
}

// Writes the value's bytes in the machine's own order, while WAV numbers are little-endian. The
// casts at the calls fix the width of each field.
template <typename T>
void put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::optional<MonoSound> KeyShape::shape(const MonoSound& note, const Aim& aim, std::string& problem) {
    const float peak = peakOf(note.samples);
    // Rejecting silence here keeps the division by the peak further down defined.
    if (peak <= 0) {
        problem = "silent";
        return std::nullopt;
    }
    // -42 dB is about 0.8 % of the peak. The peak sample itself exceeds that, so the search below
    // finds a start.
    const float startLevel = peak * float(std::pow(10.0, kStartDb / 20));
    const auto start =
        std::find_if(note.samples.begin(), note.samples.end(), [&](float v) { return std::fabs(v) > startLevel; });
    MonoSound shaped{note.sampleRate, std::vector<float>(start, note.samples.end())};
    const std::size_t block = std::size_t(kBlockSeconds * note.sampleRate);
    const std::size_t fade = std::size_t(aim.fadeSeconds * note.sampleRate);
    // The least length counts from the trimmed start and leaves out the fade, which is added after
    // it.
    const std::size_t end =
        std::max(endOfSound(shaped.samples, block, aim.cutDb), std::size_t(aim.leastSeconds * note.sampleRate));
    // Asks for one block more than the fade needs, so a note still loud in its last block is
    // refused. It also means the resize below can shorten the sound but not pad it.
    if (end + fade + block > shaped.samples.size()) {
        problem = "still sounds where the render ends; render it longer";
        return std::nullopt;
    }
    shaped.samples.resize(end + fade);
    // A fade of three frames multiplies by 3/4, 2/4 and 1/4; the + 1 keeps the first step below
    // full level and the last above zero.
    for (std::size_t i = 0; i < fade; ++i) shaped.samples[end + i] *= float(fade - i) / float(fade + 1);
    // With a peak of 0.25 and an aim of -6 dB (about 0.5) the gain is about 2.
    const float gain = float(std::pow(10.0, aim.peakDb / 20)) / peak;
    for (float& v : shaped.samples) v *= gain;
    return shaped;
}

bool KeyShape::writeWav(const MonoSound& sound, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = std::uint32_t(sound.samples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
    // heading make 36, and then the samples.
    put(out, std::uint32_t(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    put(out, std::uint32_t(16));
    put(out, std::uint16_t(1));  // PCM
    put(out, std::uint16_t(1));  // one channel
    put(out, std::uint32_t(sound.sampleRate));
    put(out, std::uint32_t(sound.sampleRate * 2));
    put(out, std::uint16_t(2));
    put(out, std::uint16_t(16));
    out.write("data", 4);
    put(out, dataBytes);
    // Clamping before rounding keeps samples beyond full scale from overflowing 16 bits; 1 becomes
    // 32767 and -1 becomes -32767.
    for (float v : sound.samples) put(out, std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    // The stream remembers an earlier failure, so this one test covers opening the file and the
    // writes so far.
    return bool(out);
}

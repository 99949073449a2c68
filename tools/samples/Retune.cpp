/*
 * Resamples a sound by reading it at evenly spaced fractional positions, each output sample being
 * a weighted sum of the 32 input samples around its position. The weights come from a table of
 * windowed sinc rows, blended between the two rows nearest the fraction. The sample rate stays as
 * it was, so the changed spacing is heard as a change of pitch.
 */
#include "tools/samples/Retune.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kHalfTaps = 16;
constexpr int kPhases = 1024;
// Below Nyquist by this much, so a pitch raised by a few dozen cents does not alias.
constexpr double kCutoff = 0.95;

// phases + 1 rows of 2·kHalfTaps weights, row p for a read point p/kPhases past a sample.
std::vector<float> kernelTable() {
    // The extra last row gives phase 1023 an upper neighbour to blend with.
    std::vector<float> table(std::size_t(kPhases + 1) * 2 * kHalfTaps);
    for (int p = 0; p <= kPhases; ++p) {
        const double fraction = double(p) / kPhases;
        for (int t = 0; t < 2 * kHalfTaps; ++t) {
            // Distance of tap `t` from the read point: tap 15 is the sample at or just before it,
            // tap 16 the one after.
            const double x = double(t - kHalfTaps + 1) - fraction;
            const double sinc =
                x == 0 ? 1.0 : std::sin(std::numbers::pi * kCutoff * x) / (std::numbers::pi * kCutoff * x);
            const double w = (x + kHalfTaps) / (2.0 * kHalfTaps);
            const double blackman =
                0.42 - 0.5 * std::cos(2 * std::numbers::pi * w) + 0.08 * std::cos(4 * std::numbers::pi * w);
            table[std::size_t(p) * 2 * kHalfTaps + std::size_t(t)] = float(kCutoff * sinc * blackman);
        }
    }
    return table;
}

}  // namespace

MonoSound Retune::byCents(const MonoSound& sound, double cents) {
    // Built on the first call and shared by all later ones.
    static const std::vector<float> table = kernelTable();
    // 1200 cents give a step of 2: every other sample is read and the result is half as long.
    const double step = std::exp2(cents / 1200);
    const std::vector<float>& in = sound.samples;
    MonoSound out{sound.sampleRate, {}};
    out.samples.resize(std::size_t(double(in.size()) / step));
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        // Multiplied afresh rather than summed, so rounding errors do not build up over a long
        // sound.
        const double at = double(i) * step;
        const long whole = long(at);
        // Position 10.3 gives phase 307.2: row 307, blended 0.2 of the way to row 308.
        const double phase = (at - double(whole)) * kPhases;
        const int p = int(phase);
        const float blend = float(phase - p);
        const float* lower = &table[std::size_t(p) * 2 * kHalfTaps];
        const float* upper = lower + 2 * kHalfTaps;
        float sum = 0;
        for (int t = 0; t < 2 * kHalfTaps; ++t) {
            const long j = whole + t - kHalfTaps + 1;
            // Taps beyond either end count as silence.
            if (j < 0 || std::size_t(j) >= in.size()) continue;
            sum += in[std::size_t(j)] * (lower[t] + blend * (upper[t] - lower[t]));
        }
        out.samples[i] = sum;
    }
    return out;
}

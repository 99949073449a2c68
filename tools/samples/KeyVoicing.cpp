/*
 * Shapes a copy of a note in up to three stages: a peaking filter at the key's pitch, a high shelf
 * above it, and a gain that falls exponentially and then holds. Each filter is a biquad built from
 * a frequency, a gain in dB and the sample rate, then run over the samples in place, so every
 * stage works on the output of the one before. A filter whose gain is 0 dB is left out.
 */
#include "tools/samples/KeyVoicing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFundamentalQ = 1.4;
constexpr double kShelfPartial = 4;
constexpr double kHighestShelfHz = 12000;
constexpr double kTrebleShelfPartial = 1.5;

// A second-order section in direct form I, coefficients normalised by a0 (the biquads of
// R. Bristow-Johnson's audio EQ cookbook).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // The history starts at zero on each call, so nothing carries over between sounds. It is kept
    // in double and holds the unrounded outputs, so rounding to float is not fed back into the
    // recursion.
    void run(std::vector<float>& samples) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& sample : samples) {
            const double x = double(sample);
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            sample = float(y);
        }
    }

    static Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }

    // Dividing by 40 rather than 20 makes `a` the square root of the linear gain, because it acts
    // once in the numerator and once in the denominator: for 6 dB it is about 1.41, and the gain
    // at `hz` is its square, about 2.
    static Biquad peaking(double hz, double gainDb, double q, int rate) {
        const double a = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return normalised(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    }

    static Biquad highShelf(double hz, double gainDb, int rate) {
        const double a = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * hz / rate;
        const double c = std::cos(w), root = 2 * std::sqrt(a) * std::sin(w) / std::sqrt(2.0);
        return normalised(a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
                          a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root, 2 * ((a - 1) - (a + 1) * c),
                          (a + 1) - (a - 1) * c - root);
    }
};

}  // namespace

MonoSound KeyVoicing::applied(const MonoSound& note, double pitchHz) const {
    MonoSound voiced = note;
    if (fundamentalDb != 0) Biquad::peaking(pitchHz, fundamentalDb, kFundamentalQ, note.sampleRate).run(voiced.samples);
    if (brightnessDb != 0) {
        // Where four partials up lie too high for the shelf to move the colour, it starts
        // from the second partial.
        const double corner =
            kShelfPartial * pitchHz <= kHighestShelfHz ? kShelfPartial * pitchHz : kTrebleShelfPartial * pitchHz;
        // A pitch of 3000 Hz puts the corner at 12000 Hz, which is just allowed; at 3500 Hz four
        // times would be 14000 Hz, so the corner is 5250 Hz.
        Biquad::highShelf(corner, brightnessDb, note.sampleRate).run(voiced.samples);
    }
    for (std::size_t i = 0; i < voiced.samples.size(); ++i) {
        // Past `fallSeconds` the time stands still and the gain holds its last value, so there is
        // no step: 6 dB a second for 0.5 s leaves the rest of the note 3 dB down.
        const double t = std::min(double(i) / note.sampleRate, fallSeconds);
        voiced.samples[i] *= float(std::pow(10.0, -fallDbPerSecond * t / 20));
    }
    return voiced;
}

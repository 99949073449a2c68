#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/samples/KeySampleMeter.h"

namespace {

constexpr int kRate = 48000;

double centsAbove(double hz, double cents) { return hz * std::exp2(cents / 1200); }

// A decaying stiff string: partial k at k·f0·√(1 + B·k²), each sounded by every unison
// string (detuned by the cents given) at the level given for it; the fundamental may lie
// off the series, as the bass of a recorded piano's can.
struct StringTone {
    double f0;
    double inharmonicity;
    std::vector<double> partialDb;  // partials 1, 2, ...
    std::vector<double> unisonCents{0};
    double fundamentalCents = 0;  // partial 1 moved off the series

    double partialHz(int k) const { return k * f0 * std::sqrt(1 + inharmonicity * k * k); }
    double soundingHz(int k) const { return k == 1 ? centsAbove(partialHz(1), fundamentalCents) : partialHz(k); }

    MonoSound render(double silenceSeconds = 0) const {
        MonoSound sound;
        sound.sampleRate = kRate;
        sound.samples.assign(size_t(silenceSeconds * kRate), 0.0f);
        for (int i = 0; i < 2 * kRate; ++i) {
            const double t = double(i) / kRate;
            double value = 0;
            for (size_t k = 1; k <= partialDb.size(); ++k)
                for (double cents : unisonCents)
                    value += std::pow(10.0, partialDb[k - 1] / 20) *
                             std::sin(2 * std::numbers::pi * centsAbove(soundingHz(int(k)), cents) * t);
            sound.samples.push_back(float(0.1 * value * std::exp(-t)));
        }
        return sound;
    }
};

// The pitch is partial 1 of the stiff string the partials lie on, read from the partials
// the ear follows: not a sharp upper partial, not one string of a detuned unison, and in
// the bass not a weak or stray fundamental.
TEST(KeySampleMeterTest, PitchIsTheFundamentalOfTheStringThePartialsLieOn) {
    struct PitchCase {
        std::string what;
        StringTone tone;
        double expectedHz;
        double toleranceCents;
    };
    const double a4 = 440, a0 = 27.5, c7 = 2093.0045;  // A4, A0, C7
    const std::vector<PitchCase> cases{
        {"a harmonic tone 3 cents sharp", {centsAbove(a4, 3), 0, {0, -6, -10, -14}}, a4, 0.1},
        {"a bass string, its fundamental 30 dB under the partials above it",
         {centsAbove(a0, -4), 0.0003, {-30, 0, 0, -2, -3, -4, -6, -8}},
         a0,
         0.3},
        {"a treble string strongly inharmonic, its three unison strings spread unevenly about it",
         {centsAbove(c7, 6), 0.01, {0, -12, -20}, {-4, 1, 3}},
         c7,
         0.5},
        {"a bass string whose fundamental, 10 dB under the partials above it, is 10 cents flat of them",
         {49, 0.0002, {-10, 0, 0, -2, -3, -4, -6, -8}, {0}, -10},
         49,
         1.5},
    };
    for (const PitchCase& c : cases) {
        const MonoSound sound = c.tone.render();
        const auto pitch = KeySampleMeter::measurePitch(sound, KeySampleMeter::measureEnvelope(sound), c.expectedHz);
        const double truth = 1200 * std::log2(c.tone.partialHz(1) / c.expectedHz);
        EXPECT_GT(pitch.partials, 0) << c.what;
        EXPECT_NEAR(pitch.cents, truth, c.toleranceCents) << c.what;
    }
}

TEST(KeySampleMeterTest, EnvelopeStartsAtTheFirstAudibleSampleAndMeasuresTheFirstStretch) {
    const MonoSound sound = StringTone{440, 0, {0}}.render(0.010);
    const KeySampleMeter::Envelope envelope = KeySampleMeter::measureEnvelope(sound);
    EXPECT_NEAR(envelope.onsetMilliseconds, 10.0, 0.05);
    EXPECT_NEAR(envelope.peakDb, -20, 0.05);
    // A sine of amplitude 0.1 decaying as e^-t: its RMS over 0.4 s from the onset.
    const double meanSquare = 0.01 / 2 * (1 - std::exp(-0.8)) / 0.8;
    EXPECT_NEAR(envelope.levelDb, 10 * std::log10(meanSquare), 0.05);
}

}  // namespace

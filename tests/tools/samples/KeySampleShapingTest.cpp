#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/samples/ChannelFold.h"
#include "tools/samples/KeySampleMeter.h"
#include "tools/samples/KeyShape.h"
#include "tools/samples/KeyVoicing.h"
#include "tools/samples/Retune.h"
#include "tools/samples/StereoSound.h"

namespace {

constexpr int kRate = 48000;

// Partials of `hz` at the amplitudes given (1, 2, ...), each with its own phase, falling
// `fallDbPerSecond` from the start; after `dampAfter` seconds they fall `dampedDbPerSecond`.
struct Tone {
    double hz = 220;
    std::vector<double> amplitudes{0.3};
    std::vector<double> phases{0};
    double seconds = 2;
    double fallDbPerSecond = 10;
    double dampAfter = 1e9;
    double dampedDbPerSecond = 0;

    MonoSound render() const {
        MonoSound sound{kRate, {}};
        for (int i = 0; i < int(seconds * kRate); ++i) {
            const double t = double(i) / kRate;
            const double db = -fallDbPerSecond * t - dampedDbPerSecond * std::max(0.0, t - dampAfter);
            double value = 0;
            for (size_t k = 0; k < amplitudes.size(); ++k)
                value += amplitudes[k] * std::sin(2 * std::numbers::pi * hz * double(k + 1) * t +
                                                  (k < phases.size() ? phases[k] : 0.0));
            sound.samples.push_back(float(value * std::pow(10.0, db / 20)));
        }
        return sound;
    }
};

double cents(double hz, double reference) { return 1200 * std::log2(hz / reference); }

TEST(KeySampleShapingTest, DecayReadsTheFallAndTellsARingingNoteFromADampedOne) {
    Tone ringing;
    ringing.fallDbPerSecond = 10;
    ringing.seconds = 4;
    const KeySampleMeter::Decay rings = KeySampleMeter::measureDecay(ringing.render());
    EXPECT_TRUE(rings.fell);
    EXPECT_NEAR(rings.fallSeconds, 2.0, 0.03);
    EXPECT_NEAR(rings.lateFallDbPerSecond, 10, 0.5);
    EXPECT_NEAR(rings.earlierFallDbPerSecond, 10, 0.5);
    // The tail is the RMS where the note stands 0.1 s before its end (the 50 ms from there)
    // against its loudest 50 ms, its first: not against the peak sample, 3 dB higher.
    EXPECT_NEAR(rings.tailDb, -10 * (3.925 - 0.025), 0.5);

    Tone damped = ringing;
    damped.dampAfter = 3.2;
    damped.dampedDbPerSecond = 60;
    const KeySampleMeter::Decay stops = KeySampleMeter::measureDecay(damped.render());
    EXPECT_GT(stops.lateFallDbPerSecond, stops.earlierFallDbPerSecond + 30);
}

TEST(KeySampleShapingTest, ColourReadsTheCentroidAndTheFundamentalAgainstTheSecondPartial) {
    Tone tone;
    tone.hz = 440;
    tone.amplitudes = {0.3, 0.03};  // the second partial 20 dB down
    const MonoSound sound = tone.render();
    const auto envelope = KeySampleMeter::measureEnvelope(sound);
    const KeySampleMeter::Colour colour = KeySampleMeter::measureColour(sound, envelope, 440);
    EXPECT_NEAR(colour.getFundamentalOverSecondDb(), 20, 0.5);
    // Power-weighted: 100 parts at 440 Hz, 1 part at 880 Hz.
    EXPECT_NEAR(colour.centroidHz, (100 * 440.0 + 880) / 101, 5);
}

TEST(KeySampleShapingTest, RetuningMovesThePitchByTheCentsAsked) {
    Tone tone;
    tone.hz = 440;
    tone.amplitudes = {0.3, 0.1, 0.05};
    const MonoSound sound = tone.render();
    for (double asked : {-25.0, 0.3, 12.5}) {
        const MonoSound retuned = Retune::byCents(sound, asked);
        const auto pitch = KeySampleMeter::measurePitch(retuned, KeySampleMeter::measureEnvelope(retuned), 440);
        EXPECT_NEAR(cents(pitch.hz, 440), asked, 0.05) << asked << " cents asked";
        EXPECT_NEAR(KeySampleMeter::measureEnvelope(retuned).levelDb, KeySampleMeter::measureEnvelope(sound).levelDb,
                    0.1);
    }
}

TEST(KeySampleShapingTest, ShapeStartsAtTheSoundCutsWhereItHasRungOutAndSetsThePeak) {
    Tone tone;
    tone.fallDbPerSecond = 20;
    tone.seconds = 4;
    MonoSound note = tone.render();
    note.samples.insert(note.samples.begin(), kRate / 10, 0.0f);
    KeyShape::Aim aim;
    aim.peakDb = -6;
    aim.cutDb = -46;
    std::string problem;
    const auto shaped = KeyShape::shape(note, aim, problem);
    ASSERT_TRUE(shaped) << problem;
    const auto envelope = KeySampleMeter::measureEnvelope(*shaped);
    EXPECT_NEAR(envelope.peakDb, -6, 0.01);
    EXPECT_LE(envelope.onsetMilliseconds, 0.5);
    // Cut 46 dB below its loudest stretch, its first, not its peak sample (3 dB higher, as
    // a sine's): 46 dB of fall at 20 dB/s, then the fade.
    EXPECT_NEAR(shaped->getSeconds(), 46.0 / 20 + aim.fadeSeconds, 0.05);
    EXPECT_LE(KeySampleMeter::measureDecay(*shaped).tailDb, -45);

    aim.leastSeconds = 3;
    EXPECT_NEAR(KeyShape::shape(note, aim, problem)->getSeconds(), 3 + aim.fadeSeconds, 0.01);
    aim.leastSeconds = 10;
    EXPECT_FALSE(KeyShape::shape(note, aim, problem)) << "longer than the render";
    EXPECT_FALSE(problem.empty());
}

TEST(KeySampleShapingTest, VoicingMovesTheFundamentalTheBrightnessAndTheFirstFall) {
    Tone tone;
    tone.hz = 220;
    tone.amplitudes = {0.2, 0.1, 0.05, 0.05, 0.05, 0.05};
    tone.seconds = 3;
    const MonoSound note = tone.render();
    const auto colourOf = [](const MonoSound& sound) {
        return KeySampleMeter::measureColour(sound, KeySampleMeter::measureEnvelope(sound), 220);
    };
    const KeySampleMeter::Colour plain = colourOf(note);
    KeyVoicing fuller;
    fuller.fundamentalDb = 6;
    const KeySampleMeter::Colour full = colourOf(fuller.applied(note, 220));
    EXPECT_NEAR(full.fundamentalDb - plain.fundamentalDb, 6, 0.5);
    EXPECT_GT(full.getFundamentalOverSecondDb() - plain.getFundamentalOverSecondDb(), 3);
    KeyVoicing brighter;
    brighter.brightnessDb = 6;
    EXPECT_GT(colourOf(brighter.applied(note, 220)).centroidHz, 1.2 * plain.centroidHz);
    EXPECT_NEAR(colourOf(brighter.applied(note, 220)).fundamentalDb, plain.fundamentalDb, 0.5);
    // 10 dB/s more for the first second: 20 dB in 1 s instead of 2 s, and the note after it
    // falls as before; the marks 15 to 25 dB down are passed at 0.75 to 1.0 s and 1.1 to
    // 1.5 s, 1.07 s on average.
    KeyVoicing faster;
    faster.fallDbPerSecond = 10;
    faster.fallSeconds = 1;
    const KeySampleMeter::Decay decay = KeySampleMeter::measureDecay(faster.applied(note, 220));
    EXPECT_NEAR(decay.fallSeconds, 1.07, 0.03);
    EXPECT_NEAR(decay.lateFallDbPerSecond, tone.fallDbPerSecond, 0.5);
}

// The treble of a recorded piano often reaches the two microphones in opposite phase, and
// one microphone may hear the fundamental better while the other hears more of the rest.
TEST(KeySampleShapingTest, FoldKeepsTheLouderChannelsLevelAndFundamentalWhereAMeanCancels) {
    struct FoldCase {
        const char* what;
        std::vector<double> leftAmplitudes, rightAmplitudes, rightPhases;
        int rightDelayFrames;
    };
    const FoldCase cases[] = {
        {"opposite phase", {0.3, 0.1}, {0.3, 0.1}, {std::numbers::pi, std::numbers::pi}, 0},
        {"each microphone hears another partial best", {0.1, 0.3}, {0.3, 0.1}, {std::numbers::pi, 0}, 0},
        {"the right microphone farther away", {0.3, 0.1}, {0.3, 0.1}, {0, 0}, 20},
    };
    for (const FoldCase& c : cases) {
        Tone left, right;
        left.hz = right.hz = 1000;
        left.amplitudes = c.leftAmplitudes;
        right.amplitudes = c.rightAmplitudes;
        right.phases = c.rightPhases;
        StereoSound stereo{{left.render(), right.render()}};
        auto& delayed = stereo.channels[1].samples;
        delayed.insert(delayed.begin(), size_t(c.rightDelayFrames), 0.0f);
        delayed.resize(stereo.channels[0].samples.size());
        const ChannelFold::Result fold = ChannelFold::fold(stereo, 1000);
        EXPECT_GT(fold.plainMeanLossDb, 3) << c.what << ": a mean would not have lost";
        EXPECT_LE(fold.levelLossDb, 1.5) << c.what;
        EXPECT_LE(fold.fundamentalLossDb, 1.5) << c.what;
        // What the fold reports is what the mono sound measures.
        const auto envelope = KeySampleMeter::measureEnvelope(fold.mono);
        const auto colour = KeySampleMeter::measureColour(fold.mono, envelope, 1000);
        EXPECT_NEAR(fold.louderFundamentalDb - colour.fundamentalDb, fold.fundamentalLossDb, 0.2) << c.what;
    }
}

}  // namespace

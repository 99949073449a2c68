#include "stage/platform/VoiceMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

using stage::VoiceMixer;

namespace {

VoiceMixer::Sample constant(int16_t level, size_t frames) {
    return VoiceMixer::Sample::fromMono(std::vector<int16_t>(frames, level));
}

std::vector<int16_t> mixFrames(VoiceMixer& mixer, int frames) {
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2, 0);
    mixer.mix(stereo.data(), frames);
    return stereo;
}

// A decoded file's stereo: `loud` frames at ±1000 (left and right differ, so the mean is
// taken), then `quiet` frames at the level given.
std::vector<int16_t> stereoTone(size_t loud, size_t quiet, int16_t quietLevel) {
    std::vector<int16_t> stereo;
    for (size_t i = 0; i < loud; ++i) {
        const int16_t sign = i % 2 ? 1 : -1;
        stereo.insert(stereo.end(), {static_cast<int16_t>(sign * 900), static_cast<int16_t>(sign * 1100)});
    }
    for (size_t i = 0; i < quiet; ++i) stereo.insert(stereo.end(), {quietLevel, quietLevel});
    return stereo;
}

// A tail that stays within 4 of silence to its end is left out and the rest fades over
// 10 ms into the cut; a tail louder than that, or a sound that ends loud, is kept whole.
TEST(VoiceMixerTest, ASampleFromStereoLeavesOutItsSilentTailBehindAFade) {
    struct Case {
        size_t quiet;
        int16_t quietLevel;
        size_t expectedFrames;
    };
    const Case cases[] = {{4800, 3, 2000}, {4800, 10, 6800}, {0, 0, 2000}};
    for (const Case& c : cases) {
        const std::vector<int16_t> stereo = stereoTone(2000, c.quiet, c.quietLevel);
        const VoiceMixer::Sample sample = VoiceMixer::Sample::fromStereo(stereo.data(), stereo.size() / 2, 48000);
        ASSERT_EQ(sample.getFrameCount(), c.expectedFrames) << c.quietLevel;
        EXPECT_EQ(std::abs(sample.getFrame(0)), 1000) << "the mean of both sides";
        const bool cut = c.expectedFrames < 2000 + c.quiet;
        EXPECT_EQ(std::abs(sample.getFrame(2000 - 481)), 1000) << "untouched before the last 10 ms";
        EXPECT_EQ(std::abs(sample.getFrame(1999)) < 10, cut) << "faded into the cut only";
    }
    const std::vector<int16_t> silent(2000, 2);
    EXPECT_TRUE(VoiceMixer::Sample::fromStereo(silent.data(), 1000, 48000).getFrameCount() == 0);
}

constexpr float kGain = VoiceMixer::kVoiceGain;

int mixed(double level) { return static_cast<int>(std::lround(level * double{kGain})); }

// Every voice holds a steady level, so the only change in the mix is the stolen one
// leaving: it must ramp down, not step.
TEST(VoiceMixerTest, TheStolenVoiceFadesOutInsteadOfStopping) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample steady = constant(200, 48000);
    VoiceMixer::Sample silence = constant(0, 48000);
    for (int i = 0; i < VoiceMixer::kVoiceCount; ++i) ASSERT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), i);
    std::vector<int16_t> before = mixFrames(mixer, 256);
    ASSERT_EQ(before.back(), mixed(200 * VoiceMixer::kVoiceCount));

    EXPECT_EQ(mixer.play(silence, 1.0f, 1.0f, true, 0), 0);
    std::vector<int16_t> after = mixFrames(mixer, 512);
    int largestStep = std::abs(after[0] - before.back());
    for (size_t i = 2; i < after.size(); i += 2) largestStep = std::max(largestStep, std::abs(after[i] - after[i - 2]));
    EXPECT_LE(largestStep, 2);
    EXPECT_EQ(after.back(), mixed(200 * (VoiceMixer::kVoiceCount - 1)));
}

TEST(VoiceMixerTest, AnEndedVoiceIsFreeAgainAndTheMusicUnderneathIsKept) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample blip = constant(1000, 100);
    ASSERT_EQ(mixer.play(blip, 0.5f, 1.0f, false, 0), 0);
    std::vector<int16_t> stereo(512, 300);  // 256 frames of music already in the stream
    mixer.mix(stereo.data(), 256);
    EXPECT_EQ(stereo[0], 300 + mixed(500));
    EXPECT_EQ(stereo[1], 300 + mixed(1000));
    EXPECT_EQ(stereo[200], 300);
    EXPECT_EQ(mixer.play(blip, 1.0f, 1.0f, false, 0), 0);
}

// Each block of a sample is kept in as few bits as hold its frames, and every frame is
// still kept exactly, and plays so, across the blocks: loud blocks and one that reaches
// -2048 in 16 bits, blocks within ±2047 in 12 (one reaching -128, one short and odd in
// length), blocks within ±127 in 8.
TEST(VoiceMixerTest, ASampleKeepsEveryFrameExactlyInAsFewBitsAsHoldIt) {
    const size_t block = VoiceMixer::Sample::kBlockFrames;
    std::vector<int16_t> note;
    const auto add = [&](size_t frames, int16_t odd, int16_t even) {
        for (size_t i = 0; i < frames; ++i) note.push_back(static_cast<int16_t>(i % 2 ? odd : even - int(i % 7)));
    };
    add(2 * block, 20000, -32768);
    add(block, 2047, -2042);  // -2048 once
    add(block, 2047, -2041);
    add(block, 127, -122);  // -128 once
    add(3 * block, 127, -121);
    add(block / 3, 300, -3);
    const VoiceMixer::Sample sample = VoiceMixer::Sample::fromMono(note);
    ASSERT_EQ(sample.getFrameCount(), note.size());
    size_t differing = 0;
    for (size_t i = 0; i < note.size(); ++i) differing += sample.getFrame(i) != note[i];
    EXPECT_EQ(differing, 0u);
    const size_t wideBytes = 3 * block * 2, packedBytes = 2 * block * 3 / 2 + (block / 3 + 1) / 2 * 3;
    EXPECT_EQ(sample.getFrameBytes(), wideBytes + packedBytes + 3 * block);
    EXPECT_EQ(sample.peakAt(2 * block), 2048);
    EXPECT_EQ(sample.peakAt(4 * block), 128);
    EXPECT_EQ(sample.peakAt(5 * block), 127);

    VoiceMixer mixer(48000);
    ASSERT_EQ(mixer.play(sample, 1.0f, 1.0f, false, 0), 0);
    // In periods of an odd length, so spans start in the middle of a 12-bit pair too.
    std::vector<int16_t> heard;
    while (heard.size() < 2 * note.size()) {
        const std::vector<int16_t> period = mixFrames(mixer, 101);
        heard.insert(heard.end(), period.begin(), period.end());
    }
    differing = 0;
    for (size_t i = 0; i < note.size(); ++i) differing += heard[2 * i] != mixed(note[i]);
    EXPECT_EQ(differing, 0u);
}

// A stopped sound falls evenly in decibels, 60 dB over the frames asked for, then frees
// its voice; stopped again it goes on at the new pace from where it got to, and an
// endless stop holds it there. A stop that comes after its sound yielded the voice
// leaves the newer sound alone.
TEST(VoiceMixerTest, AStoppedVoiceFallsEvenlyInDecibelsAndLeavesANewerSoundAlone) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample steady = constant(10000, 48000);
    ASSERT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), 0);
    const double start = mixFrames(mixer, 64).back();
    ASSERT_TRUE(mixer.stop(0, 1000));
    std::vector<int16_t> fall = mixFrames(mixer, 1200);
    EXPECT_NEAR(20 * std::log10(fall[2 * 500] / start), -30, 0.2);
    for (size_t i = 2; i < fall.size(); i += 2) EXPECT_LE(fall[i], fall[i - 2]) << i / 2;
    EXPECT_LE(fall[2 * 1000], mixed(10000) / 1000 + 1);
    EXPECT_EQ(fall.back(), 0);
    EXPECT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), 0) << "free again";

    mixFrames(mixer, 64);
    ASSERT_TRUE(mixer.stop(0, 1000));
    mixFrames(mixer, 200);  // 12 dB down
    ASSERT_TRUE(mixer.stop(0, std::numeric_limits<float>::infinity()));
    const std::vector<int16_t> held = mixFrames(mixer, 2000);
    EXPECT_NEAR(20 * std::log10(held.back() / start), -12, 0.2);
    EXPECT_EQ(held.front(), held.back());
    ASSERT_TRUE(mixer.stop(0, 2000));
    EXPECT_NEAR(20 * std::log10(mixFrames(mixer, 1000).back() / start), -42, 0.3) << "on from -12 dB";

    // Every voice busy, one stopped: taken by a new sound part-way down, the old one goes
    // on down from where it was, never up. A stop meant for the sound a new one displaces
    // before the mix sees either leaves the new sound alone.
    VoiceMixer full(48000);
    VoiceMixer::Sample low = constant(100, 48000);
    for (int i = 0; i < VoiceMixer::kVoiceCount; ++i) ASSERT_EQ(full.play(low, 1.0f, 1.0f, true, 0), i);
    mixFrames(full, 64);
    ASSERT_TRUE(full.stop(0, 100000));
    const int16_t partWay = mixFrames(full, 500).back();
    ASSERT_EQ(full.play(steady, 0.0f, 0.0f, true, 0), 0) << "the quietest";
    std::vector<int16_t> stolen = mixFrames(full, 600);
    for (size_t i = 0; i < stolen.size(); i += 2) EXPECT_LE(stolen[i], partWay) << i / 2;
    EXPECT_EQ(stolen.back(), mixed(100 * (VoiceMixer::kVoiceCount - 1)));

    ASSERT_TRUE(full.stop(0, 100));
    ASSERT_EQ(full.play(steady, 1.0f, 1.0f, true, 0), 0) << "the silent one is still the quietest";
    EXPECT_EQ(mixFrames(full, 512).back(), mixed(100 * (VoiceMixer::kVoiceCount - 1) + 10000));
}

class HeldSet : public stage::HeldVoices {
public:
    bool isVoiceHeld(int voice) const override { return voices.contains(voice); }
    std::set<int> voices;
};

// Voice v plays at level 100 + v, the odd ones held: the quietest released voice goes
// first, however old; a held one only once every voice is held, again the quietest.
TEST(VoiceMixerTest, ANewSoundTakesTheQuietestReleasedVoiceAndAHeldOneLast) {
    VoiceMixer mixer(48000);
    HeldSet held;
    mixer.setHeldVoices(&held);
    std::vector<VoiceMixer::Sample> samples;
    for (int v = 0; v < VoiceMixer::kVoiceCount; ++v)
        samples.push_back(constant(static_cast<int16_t>(1000 + 10 * v), 4800));
    for (int v = VoiceMixer::kVoiceCount - 1; v >= 0; --v) held.voices.insert(v % 2 ? v : -1);
    for (int v = 0; v < VoiceMixer::kVoiceCount; ++v)
        ASSERT_EQ(mixer.play(samples[size_t(v)], 1.0f, 1.0f, false, 0), v);
    mixFrames(mixer, 256);
    const VoiceMixer::Sample loud = constant(30000, 4800);
    EXPECT_EQ(mixer.play(loud, 1.0f, 1.0f, false, 0), 0);
    EXPECT_EQ(mixer.play(loud, 1.0f, 1.0f, false, 0), 2) << "not the newly started one, not yet mixed";
    mixFrames(mixer, 256);
    for (int v = 0; v < VoiceMixer::kVoiceCount; ++v) held.voices.insert(v);
    EXPECT_EQ(mixer.play(loud, 1.0f, 1.0f, false, 0), 1);
}

// A voice dulled through a low-pass keeps what lies well below its cutoff and loses what
// lies above; one with none mixes exactly as a plain play.
TEST(VoiceMixerTest, ALowPassDullsOnlyWhatLiesAboveItsCutoff) {
    struct Case {
        int halfPeriod;  // frames of a square wave at +-8000
        float lowPassHz;
        double lowestDb, highestDb;
    };
    const Case cases[] = {{240, 2000, -1, 0.5}, {2, 1000, -50, -30}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfPeriod << " frames, " << c.lowPassHz << " Hz");
        std::vector<int16_t> square(48000);
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / static_cast<size_t>(c.halfPeriod)) % 2 ? 8000 : -8000;
        const VoiceMixer::Sample sample = VoiceMixer::Sample::fromMono(square);
        VoiceMixer plain(48000), dulled(48000);
        plain.play(sample, 1.0f, 1.0f, false, 0);
        dulled.play(sample, 1.0f, 1.0f, false, 0, c.lowPassHz);
        const std::vector<int16_t> a = mixFrames(plain, 4800), b = mixFrames(dulled, 4800);
        double sumA = 0, sumB = 0;
        for (size_t i = 960; i < a.size(); ++i) {
            sumA += double(a[i]) * a[i];
            sumB += double(b[i]) * b[i];
        }
        const double db = 10 * std::log10(sumB / sumA);
        EXPECT_GE(db, c.lowestDb);
        EXPECT_LE(db, c.highestDb);
        if (c.lowPassHz == 0) {
            EXPECT_EQ(a, b);
        }
    }
}

}  // namespace

// A voice the audio thread starts itself sounds from the very next frame mixed, beside
// play()'s voices and under an id of its own. The main thread's stop of that id reaches
// it only once the main thread has taken the voice over, so a stale id stops nothing;
// the audio thread's own stop fades it as play()'s stop does.
TEST(VoiceMixerTest, ALiveVoiceSoundsAtOnceAndAMainThreadStopReachesItOnceAdopted) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample steady = constant(1000, 48000);
    ASSERT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), 0);
    mixFrames(mixer, 10);
    const VoiceMixer::LiveVoice live = mixer.startLive(steady, 1.0f, 1.0f);
    EXPECT_EQ(live.id, VoiceMixer::kLiveVoiceBase);
    EXPECT_EQ(mixFrames(mixer, 1)[0], mixed(2000));

    ASSERT_TRUE(mixer.stop(live.id, 10));
    EXPECT_EQ(mixFrames(mixer, 100).back(), mixed(2000)) << "not taken over yet";
    mixer.adoptLive(live);
    ASSERT_TRUE(mixer.stop(live.id, 10));
    EXPECT_EQ(mixFrames(mixer, 100).back(), mixed(1000));

    const VoiceMixer::LiveVoice again = mixer.startLive(steady, 1.0f, 1.0f);
    EXPECT_EQ(mixFrames(mixer, 1)[0], mixed(2000));
    mixer.stopLive(again, 10);
    EXPECT_EQ(mixFrames(mixer, 100).back(), mixed(1000));
}

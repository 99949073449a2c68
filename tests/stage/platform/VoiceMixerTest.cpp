#include "stage/platform/VoiceMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using stage::VoiceMixer;

namespace {

VoiceMixer::Sample constant(int16_t level, size_t frames) { return {std::vector<int16_t>(frames, level)}; }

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
        ASSERT_EQ(sample.frames.size(), c.expectedFrames) << c.quietLevel;
        EXPECT_EQ(std::abs(sample.frames[0]), 1000) << "the mean of both sides";
        const bool cut = c.expectedFrames < 2000 + c.quiet;
        EXPECT_EQ(std::abs(sample.frames[2000 - 481]), 1000) << "untouched before the last 10 ms";
        EXPECT_EQ(std::abs(sample.frames[1999]) < 10, cut) << "faded into the cut only";
    }
    const std::vector<int16_t> silent(2000, 2);
    EXPECT_TRUE(VoiceMixer::Sample::fromStereo(silent.data(), 1000, 48000).frames.empty());
}

// Every voice holds a steady level, so the only change in the mix is the stolen one
// leaving: it must ramp down, not step.
TEST(VoiceMixerTest, TheStolenVoiceFadesOutInsteadOfStopping) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample steady = constant(200, 48000);
    VoiceMixer::Sample silence = constant(0, 48000);
    for (int i = 0; i < VoiceMixer::kVoiceCount; ++i) ASSERT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), i);
    std::vector<int16_t> before = mixFrames(mixer, 256);
    ASSERT_EQ(before.back(), 200 * VoiceMixer::kVoiceCount);

    EXPECT_EQ(mixer.play(silence, 1.0f, 1.0f, true, 0), 0);
    std::vector<int16_t> after = mixFrames(mixer, 512);
    int largestStep = std::abs(after[0] - before.back());
    for (size_t i = 2; i < after.size(); i += 2) largestStep = std::max(largestStep, std::abs(after[i] - after[i - 2]));
    EXPECT_LE(largestStep, 2);
    EXPECT_EQ(after.back(), 200 * (VoiceMixer::kVoiceCount - 1));
}

TEST(VoiceMixerTest, AnEndedVoiceIsFreeAgainAndTheMusicUnderneathIsKept) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample blip = constant(1000, 100);
    ASSERT_EQ(mixer.play(blip, 0.5f, 1.0f, false, 0), 0);
    std::vector<int16_t> stereo(512, 300);  // 256 frames of music already in the stream
    mixer.mix(stereo.data(), 256);
    EXPECT_EQ(stereo[0], 800);
    EXPECT_EQ(stereo[1], 1300);
    EXPECT_EQ(stereo[200], 300);
    EXPECT_EQ(mixer.play(blip, 1.0f, 1.0f, false, 0), 0);
}

// A stopped sound ramps down over the frames asked for, then frees its voice; a stop
// that comes after its sound yielded the voice leaves the newer sound alone.
TEST(VoiceMixerTest, AStoppedVoiceFadesOverItsFramesAndLeavesANewerSoundAlone) {
    VoiceMixer mixer(48000);
    VoiceMixer::Sample steady = constant(1000, 48000);
    ASSERT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), 0);
    mixFrames(mixer, 64);
    ASSERT_TRUE(mixer.stop(0, 1000));
    std::vector<int16_t> fade = mixFrames(mixer, 1200);
    EXPECT_NEAR(fade[0], 1000, 2);
    EXPECT_NEAR(fade[2 * 500], 500, 2);
    for (size_t i = 2; i < fade.size(); i += 2) EXPECT_LE(fade[i], fade[i - 2]) << i / 2;
    EXPECT_EQ(fade[2 * 1000], 0);
    EXPECT_EQ(mixer.play(steady, 1.0f, 1.0f, true, 0), 0) << "free again";

    // Every voice busy, one stopped: stopped half-way, then taken by a new sound, the old
    // one goes on down from where it was, never up; a stop meant for it after that
    // leaves the new sound alone.
    VoiceMixer full(48000);
    VoiceMixer::Sample low = constant(100, 48000);
    for (int i = 0; i < VoiceMixer::kVoiceCount; ++i) ASSERT_EQ(full.play(low, 1.0f, 1.0f, true, 0), i);
    mixFrames(full, 64);
    ASSERT_TRUE(full.stop(0, 1000));
    const int16_t halfWay = mixFrames(full, 500).back();
    EXPECT_NEAR(halfWay, 100 * (VoiceMixer::kVoiceCount - 1) + 50, 2);
    ASSERT_EQ(full.play(steady, 0.0f, 0.0f, true, 0), 0);
    std::vector<int16_t> stolen = mixFrames(full, 600);
    for (size_t i = 0; i < stolen.size(); i += 2) EXPECT_LE(stolen[i], halfWay) << i / 2;
    EXPECT_EQ(stolen.back(), 100 * (VoiceMixer::kVoiceCount - 1));

    ASSERT_TRUE(full.stop(1, 100));
    ASSERT_EQ(full.play(steady, 1.0f, 1.0f, true, 0), 1);
    EXPECT_EQ(mixFrames(full, 512).back(), 100 * (VoiceMixer::kVoiceCount - 2) + 1000);
}

}  // namespace

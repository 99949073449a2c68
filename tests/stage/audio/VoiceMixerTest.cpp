/*
 * Feeds the mixer sounds of constant level, so that an expected output value is a plain sum and a
 * click, a wrong gain or lost music shows up as a number. Sounds hold one value per frame, while
 * the mix is interleaved left and right; voices carry on from one mix call to the next.
 */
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
    // The first step is taken across the border of the two blocks, where a cut would show; after
    // that the left samples are compared two apart.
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
    // Index 200 is the left side of frame 100, the first one past the 100-frame blip. Before it
    // the left side held 300 + 1000 * 0.5 = 800.
    EXPECT_EQ(stereo[200], 300);
    EXPECT_EQ(mixer.play(blip, 1.0f, 1.0f, false, 0), 0);
}

}  // namespace

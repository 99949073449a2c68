// The real key samples through the real mixer, rendered offline so every frame of the
// mix is seen: the loudest chords never reach full scale, and one note alone is left
// exactly its sample at the voice gain, the limiter untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KeyMix.h"

namespace {

using namespace keymix;

class KeySampleMixTest : public KeyMixFixture {
protected:
    std::vector<int16_t> render(double seconds) {
        clock += seconds;
        return renderTo(clock);
    }
    double clock = 0;
};

double rmsOf(const std::vector<int16_t>& samples, double scale = 1.0) {
    double sum = 0;
    for (int16_t s : samples) sum += (s * scale) * (s * scale);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// A0, A#0, B0, C1, C#1, D1, D#1, E1, F1, F#1: the most energy ten fingers can start.
constexpr int kTenLowestKeys[] = {0, kWhiteKeyCount,     1, 2, kWhiteKeyCount + 1,
                                  3, kWhiteKeyCount + 2, 4, 5, kWhiteKeyCount + 3};

TEST_F(KeySampleMixTest, TheLoudestChordsNeverReachFullScale) {
    // One player's ten fingers, then both players of the duel on the same ten keys.
    for (int players : {1, 2}) {
        SCOPED_TRACE(testing::Message() << players << " x ten lowest keys");
        for (int round = 0; round < players; ++round)
            for (int key : kTenLowestKeys) ASSERT_GE(player.playEffect(keySoundNames[key], false, 1.0f, 0.0f, 1.0f), 0);
        std::vector<int16_t> mix = render(3.0);
        long atFullScale = std::count_if(mix.begin(), mix.end(), [](int16_t s) { return std::abs(int{s}) >= 32767; });
        int peak = std::abs(int{*std::max_element(
            mix.begin(), mix.end(), [](int16_t a, int16_t b) { return std::abs(int{a}) < std::abs(int{b}); })});
        EXPECT_EQ(atFullScale, 0);
        std::printf("FIGURE peak of %d x ten lowest keys: %.2f dBFS\n", players, 20 * std::log10(peak / 32767.0));
        render(12.0);  // the chord dies away before the next case
    }
}

// At half gain no sample can need limiting; at full gain a lone note must then be
// exactly twice as loud, or the limiter has touched it.
TEST_F(KeySampleMixTest, ASingleNotePassesTheLimiterUnchanged) {
    for (const char* name : keySoundNames) {
        SCOPED_TRACE(name);
        ASSERT_GE(player.playEffect(name, false, 1.0f, 0.0f, 0.5f), 0);
        std::vector<int16_t> half = render(12.0);
        ASSERT_GE(player.playEffect(name, false, 1.0f, 0.0f, 1.0f), 0);
        std::vector<int16_t> full = render(12.0);
        EXPECT_NEAR(20 * std::log10(rmsOf(full) / rmsOf(half, 2.0)), 0.0, 0.1);
    }
}

}  // namespace

// The real key samples through the real mixer, rendered offline so every frame of the
// mix is seen: the loudest chords never reach full scale, and one note alone is left
// exactly as loud as its sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Sprite/KeyTables.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixTap.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/StageFixture.h"

namespace {

// Offline, the mix reaches the tap on the test's own thread.
class MixCapture : public stage::MixTap {
public:
    void onMix(const int16_t* samples, int frames, int channels, int) override {
        mix.insert(mix.end(), samples, samples + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    }
    std::vector<int16_t> mix;
};

class KeySampleMixTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        stage::FileLocator::getInstance().addSearchPath(std::string(source) + "/Resources/res/sounds");
        player.setOffline(true);
        ASSERT_TRUE(player.open());
        player.addMixTap(&capture);
    }
    void TearDown() override { player.removeMixTap(&capture); }

    std::vector<int16_t> render(double seconds) {
        capture.mix.clear();
        clock += seconds;
        player.renderOfflineTo(clock);
        return capture.mix;
    }

    stage::MixerSoundPlayer player;
    MixCapture capture;
    double clock = 0;
};

double rms(const std::vector<int16_t>& samples, double scale = 1.0) {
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
        // Loud, not merely quiet: the limiter holds the sum just below the top.
        EXPECT_GT(peak, 30000);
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
        EXPECT_NEAR(20 * std::log10(rms(full) / rms(half, 2.0)), 0.0, 0.1);
    }
}

}  // namespace

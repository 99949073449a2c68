#pragma once
// The real key samples through the real sound player, rendered offline so every frame of
// the mix is seen, and what the mix is measured by: levels in 10 ms windows, RMS and peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixTap.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/StageFixture.h"

namespace keymix {

constexpr int kRate = stage::MixerSoundPlayer::kSampleRate;
constexpr size_t kWindow = kRate / 100;  // 10 ms

inline size_t frameAt(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// Offline, the mix reaches the tap on the test's own thread.
class MixCapture : public stage::MixTap {
public:
    void onMix(const int16_t* samples, int frames, int channels, int) override {
        mix.insert(mix.end(), samples, samples + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    }
    std::vector<int16_t> mix;
};

// The left channel of interleaved stereo (every voice here plays centred).
inline std::vector<float> leftOf(const std::vector<int16_t>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

inline double rms(const std::vector<float>& x, size_t from, size_t count) {
    count = std::min(count, x.size() - std::min(from, x.size()));
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double{x[i]} * x[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

inline double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

inline int peakOf(const std::vector<int16_t>& mix) {
    int peak = 0;
    for (int16_t s : mix) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

inline int keyOf(int note) { return KeyNotes::keyOfNote(note); }

class KeyMixFixture : public StageFixture {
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

    // Mixes on to `seconds` on the take's clock and returns what was mixed since the last call.
    std::vector<int16_t> renderTo(double seconds) {
        capture.mix.clear();
        player.renderOfflineTo(seconds);
        return capture.mix;
    }
    // A fresh mix from silence, its clock at 0, every voice and the master stage at rest.
    void restart() {
        player.close();
        ASSERT_TRUE(player.open());
    }
    int play(int key, float gain = 1.0f) { return player.playEffect(keySoundNames[key], false, 1.0f, 0.0f, gain); }

    struct Press {
        double at;
        int key;
    };
    // From silence: each key pressed at its moment at `gain`, the whole mix to `seconds`.
    std::vector<int16_t> take(const std::vector<Press>& presses, double seconds, float gain = 1.0f) {
        restart();
        std::vector<int16_t> mix;
        for (const Press& press : presses) {
            std::vector<int16_t> part = renderTo(press.at);
            mix.insert(mix.end(), part.begin(), part.end());
            EXPECT_GE(play(press.key, gain), 0);
        }
        std::vector<int16_t> part = renderTo(seconds);
        mix.insert(mix.end(), part.begin(), part.end());
        return mix;
    }

    stage::MixerSoundPlayer player;
    MixCapture capture;
};

}  // namespace keymix

#pragma once
// The real key samples through the real sound player, rendered offline so every frame of
// the mix is seen, and what the mix is measured by: levels in 10 ms windows, RMS and peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixTap.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/StageFixture.h"
#include "tools/samples/FourierTransform.h"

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
    for (size_t i = from; i < from + count; ++i) sum += double{x[i]} * double{x[i]};
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

inline double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

inline int peakOf(const std::vector<int16_t>& mix) {
    int peak = 0;
    for (int16_t s : mix) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

inline int keyOf(int note) { return KeyNotes::keyOfNote(note); }

// The power spectrum of `count` frames from `from`, averaged over Hann-windowed stretches
// of kSpectrumFrames that overlap by half; bin i lies at i * kRate / kSpectrumFrames Hz.
constexpr size_t kSpectrumFrames = 4096;
inline std::vector<double> powerSpectrum(const std::vector<float>& x, size_t from, size_t count) {
    std::vector<double> power(kSpectrumFrames / 2, 0);
    for (size_t start = from; start + kSpectrumFrames <= std::min(from + count, x.size());
         start += kSpectrumFrames / 2) {
        std::vector<std::complex<double>> a(kSpectrumFrames);
        for (size_t i = 0; i < kSpectrumFrames; ++i)
            a[i] = double{x[start + i]} * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kSpectrumFrames));
        fourierTransform(a);
        for (size_t i = 0; i < power.size(); ++i) power[i] += std::norm(a[i]);
    }
    return power;
}

inline double hzOfBin(size_t bin) { return double(bin) * kRate / kSpectrumFrames; }

// The spectrum's centre of magnitude, in Hz, over the bins of at least `floor` power: the
// mix's 16-bit noise floor, white, would pull a quiet note's centre up.
inline double centroidOf(const std::vector<double>& power, double floor) {
    double weighted = 0, total = 0;
    for (size_t i = 1; i < power.size(); ++i) {
        if (power[i] < floor) continue;
        weighted += hzOfBin(i) * std::sqrt(power[i]);
        total += std::sqrt(power[i]);
    }
    return weighted / total;
}

// What lies above `hz`: a two-pole high-pass (Butterworth).
inline std::vector<float> highPassed(const std::vector<float>& x, double hz) {
    const double w = 2 * std::numbers::pi * hz / kRate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double out = b0 * double{x[i]} + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = double{x[i]}, y2 = y1, y1 = out;
        y[i] = static_cast<float>(out);
    }
    return y;
}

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

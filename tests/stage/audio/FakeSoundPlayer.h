#pragma once
// A sound player that plays nothing and lets a test push mix periods into its taps,
// for the writers of the mix whose subject is the file, not the device.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/platform/MixTap.h"
#include "stage/platform/SoundPlayer.h"

class FakeSoundPlayer : public stage::SoundPlayer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    void setEffectsVolume(float) override {}
    float getEffectsVolume() const override { return 1.0f; }
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int, float) override {}
    void preloadEffect(const std::string&) override {}
    bool playMusic(const std::string&) override { return false; }
    void stopMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void addMixTap(stage::MixTap* tap) override { taps.push_back(tap); }
    void removeMixTap(stage::MixTap* tap) override { std::erase(taps, tap); }

    // Hands interleaved stereo to every tap, in periods of `periodFrames`.
    void feed(const std::vector<int16_t>& samples, int periodFrames = 256) {
        size_t period = static_cast<size_t>(periodFrames) * kChannels;
        for (size_t at = 0; at < samples.size(); at += period) {
            size_t n = std::min(period, samples.size() - at);
            for (stage::MixTap* tap : taps)
                tap->onMix(&samples[at], static_cast<int>(n / kChannels), kChannels, kSampleRate);
        }
    }

    std::vector<stage::MixTap*> taps;
};

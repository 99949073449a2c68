#pragma once
// A sound player that plays nothing and remembers every effect asked of it, with the
// effect volume in force at that moment.
#include <string>
#include <vector>

#include "stage/platform/SoundPlayer.h"

class RecordingSoundPlayer : public stage::SoundPlayer {
public:
    struct Play {
        std::string name;
        float volume;
        bool loop;
        float pitch, pan, gain;
    };

    void setEffectsVolume(float value) override { volume = value; }
    float getEffectsVolume() const override { return volume; }
    int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override {
        plays.push_back({name, volume, loop, pitch, pan, gain});
        return int(plays.size());
    }
    void preloadEffect(const std::string&) override {}
    bool playMusic(const std::string&) override { return false; }
    void stopMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void addMixTap(stage::MixTap*) override {}
    void removeMixTap(stage::MixTap*) override {}

    // The sample names played so far, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Play& play : plays) out.push_back(play.name);
        return out;
    }

    std::vector<Play> plays;
    float volume = 0.25f;  // anything but 1, so a press that skips setting it shows
};

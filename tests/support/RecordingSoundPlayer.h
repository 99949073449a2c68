#pragma once
// A sound player that plays nothing and remembers every effect asked of it, with the
// effect volume in force at that moment, so tests read which sounds a gesture made. It
// keeps the mix taps added to it too, so the writers of the mix can be fed periods
// whose subject is the file, not the device.
#include <cstdint>
#include <string>
#include <vector>

#include "stage/platform/MixTap.h"
#include "stage/platform/SoundPlayer.h"

class RecordingSoundPlayer : public stage::SoundPlayer {
public:
    struct Effect {
        std::string name;
        float volume;  // the effects volume when it was played
        bool loop;
        float pitch;
        float pan;
        float gain;
        float lowPassHz = 0;  // none
        bool operator==(const Effect&) const = default;
    };

    void setEffectsVolume(float value) override { volume = value; }
    float getEffectsVolume() const override { return volume; }
    int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    int playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                           float lowPassHz) override;
    void stopEffect(int voice, float fadeSeconds) override { stops.push_back({voice, fadeSeconds}); }
    void preloadEffect(const std::string& name) override { preloaded.push_back(name); }

    bool playMusic(const std::string& path) override;
    void stopMusic() override { musicPlaying = false; }
    bool isMusicPlaying() const override { return musicPlaying; }

    void addMixTap(stage::MixTap* tap) override { taps.push_back(tap); }
    void removeMixTap(stage::MixTap* tap) override { std::erase(taps, tap); }

    struct Stop {
        int voice;  // playEffect's id: the 1-based number of the play
        float fadeSeconds;
        bool operator==(const Stop&) const = default;
    };

    // Oldest first.
    const std::vector<Effect>& getEffects() const { return effects; }
    const std::vector<Stop>& getStops() const { return stops; }
    // Only the names, oldest first.
    std::vector<std::string> getEffectNames() const;
    const std::vector<std::string>& getPreloaded() const { return preloaded; }
    const std::vector<std::string>& getMusic() const { return music; }
    // Forgets what was played; the volume stays.
    void clear();

    // As a sound device's clock: the time of a stall is never fed (see SoundPlayer).
    void setLosesStalledTime(bool value) { losesStalled = value; }
    bool losesStalledTime() const override { return losesStalled; }

    const std::vector<stage::MixTap*>& getTaps() const { return taps; }
    // Hands interleaved stereo at 48 kHz to every tap, in periods of `periodFrames`.
    void feed(const std::vector<int16_t>& samples, int periodFrames = 256) const;

private:
    float volume = 1.0f;
    std::vector<Effect> effects;
    std::vector<Stop> stops;
    std::vector<std::string> preloaded;
    std::vector<std::string> music;
    bool musicPlaying = false;
    bool losesStalled = false;
    std::vector<stage::MixTap*> taps;
};

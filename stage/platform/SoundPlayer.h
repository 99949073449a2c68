#pragma once
// The sound effect and music player the app plays through. A stage plays through the
// process's SDL_mixer player unless a test installs a double in its place.
#include <string>

namespace stage {

class HeldVoices;
class MixTap;

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // The current stage's installed player; the SDL_mixer player unless another was
    // installed.
    static SoundPlayer& getInstance();
    // Installs on the current stage; not owned; null restores the default player.
    static void setInstance(SoundPlayer* player);

    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    // Plays a resource (a bare name resolved through the file locator, or a path).
    // Returns a voice id, or -1 when nothing could be played (logged).
    virtual int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) = 0;
    // The same, the sound dulled through a low-pass at `lowPassHz` (0: none, as
    // playEffect). A player that cannot filter plays it as playEffect does.
    virtual int playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                                   float lowPassHz);
    // What `voice` (an id playEffect returned) is playing falls evenly in decibels, 60 dB
    // in `fadeSeconds`, then frees its voice; nothing for a silent voice. Stopped again,
    // it goes on at the new pace from where it has got to; an infinite `fadeSeconds`
    // holds it there. Ids are handed out again once their sound has ended or yielded to
    // a newer one, so a caller keeps track of its own.
    virtual void stopEffect(int voice, float fadeSeconds) = 0;
    // Asked which voices are held when every voice sounds and a new sound must take one
    // (not owned; null: none is). A player that never takes a sounding voice ignores it.
    virtual void setHeldVoices(const HeldVoices* /*voices*/) {}
    // Decodes and caches a sample ahead of its first play.
    virtual void preloadEffect(const std::string& name) = 0;

    // One piece of music at a time (a recording played back); false when it cannot play.
    virtual bool playMusic(const std::string& path) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    // The mix is made on the caller's clock, on its thread, rather than on the device's:
    // a listener may make it wait instead of dropping what it cannot take yet.
    virtual bool isOffline() const { return false; }
    // The mix keeps a sound device's clock, which runs on while this process stands still
    // (stopped, or on a frozen machine): the time of a stall is never mixed, not even
    // late. False offline and where late periods are mixed at once to make up for it.
    virtual bool losesStalledTime() const { return false; }
    // Listeners to the final mix (not owned; remove before destroying one).
    virtual void addMixTap(MixTap* tap) = 0;
    virtual void removeMixTap(MixTap* tap) = 0;
};

}  // namespace stage

#pragma once
// What a real piano's dampers do, once the person turns "Damper" on: a released key's
// sound fades out within kFadeSeconds, unless sustain is held; then every released key
// rings on until sustain is let go. With the damper off (the default) every sample rings
// to its end and sustain changes nothing. Sustain is held while any of its sources holds
// it: the space bar, the sustain button on screen, MIDI controller 64. Main thread only.
#include <utility>
#include <vector>

class PianoKey;

class Damper {
public:
    static constexpr float kFadeSeconds = 0.15f;

    enum class SustainSource { ComputerKeyboard, Screen, Midi };

    // Created on first use, never deleted.
    static Damper* getInstance();

    // The one entry point for sustain, from each of its sources.
    void setSustain(SustainSource source, bool held);
    bool isSustainHeld() const { return sustainSources != 0; }
    bool isSustainHeldBesides(SustainSource source) const {
        return (sustainSources & ~(1u << static_cast<unsigned>(source))) != 0;
    }

    // `key` started a sound on `voice` (what the sound player returned; -1 for none).
    // The voice is the key's until the key is let go or another sound takes the voice.
    void keyStarted(const PianoKey* key, int voice);
    // `key` was let go: the sound it started last fades, now or when sustain ends.
    void keyReleased(const PianoKey* key, int voice);

private:
    Damper() = default;
    void stop(int voice);

    unsigned sustainSources = 0;  // a bit per SustainSource
    // The voices of the keys held, with the key that started each, so a voice taken
    // since by another sound is not stopped in its place. As short as the keys held.
    std::vector<std::pair<int, const PianoKey*>> owners;
    std::vector<int> sustained;  // voices of released keys that ring on while sustain is held
};

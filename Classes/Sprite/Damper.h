#pragma once
// What a grand piano's dampers do, once the person turns "Damper" on. A released key's
// felt brings its sound down evenly in decibels, slowly in the bass (40 dB in 0.45 s at
// A0) and faster upwards (half that time every 30 keys, 0.09 s at F#6); the keys from G6
// up have no damper and ring on, as on a grand. Sustain lifts the felts: held fully, every
// released key rings on until it is let go; part-way (a MIDI pedal between 0 and 127, half
// pedal) the felts only brush the strings, and the keys released meanwhile fall as much
// slower as the pedal is down, 1 / (1 - depth), following the pedal as it moves. With the
// damper off (the default) every sample rings to its end and sustain changes nothing.
// Sustain is as deep as the deepest of its sources: the space bar, the sustain button on
// screen, MIDI controller 64.
//
// The damper also keeps which voices the keys still hold, for the sound player to spare
// when it needs a voice. Main thread only.
#include <array>
#include <utility>
#include <vector>

#include "stage/platform/HeldVoices.h"

class PianoKey;

class Damper : public stage::HeldVoices {
public:
    // The highest key with a damper: F#6.
    static constexpr int kHighestDampedNote = 90;

    enum class SustainSource { ComputerKeyboard, Screen, Midi };

    // Created on first use, never deleted.
    static Damper* getInstance();

    // The time a released key takes to fall 60 dB with the pedal up, as the sound player's
    // stop is given it; infinite for a key with no damper.
    static float getFadeSeconds(int keyIndex);

    // Fully down or up.
    void setSustain(SustainSource source, bool held) { setSustainDepth(source, held ? 1.0f : 0.0f); }
    // From 0 (up) to 1 (down); values beyond count as the nearest end.
    void setSustainDepth(SustainSource source, float depth);
    // Fully down, by any source.
    bool isSustainHeld() const { return getSustainDepth() >= 1.0f; }
    // Fully down by a source other than `source`.
    bool isSustainHeldBesides(SustainSource source) const;
    float getSustainDepth() const;

    // `key` started a sound on `voice` (what the sound player returned; -1 for none).
    // The voice is the key's until the key is let go or another sound takes the voice.
    void keyStarted(const PianoKey* key, int voice);
    // `key` was let go: the sound it started last is damped, now or as sustain lets it.
    void keyReleased(const PianoKey* key, int voice);

    bool isVoiceHeld(int voice) const override;

private:
    struct Released {
        int voice;
        float fadeSeconds;  // with the pedal up
    };

    Damper() = default;
    // Paces the voice's fall for the sustain depth now.
    void damp(const Released& released) const;

    std::array<float, 3> depths{};  // by SustainSource
    // The voices of the keys held, with the key that started each, so a voice taken
    // since by another sound is not stopped in its place. As short as the keys held.
    std::vector<std::pair<int, const PianoKey*>> owners;
    // Keys released while sustain was down, even part-way, which follow the pedal until it is up.
    std::vector<Released> sustained;
};

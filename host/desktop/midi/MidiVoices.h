#pragma once
// Notes read in the JACK process callback, played there at their own frame: a note on
// starts its key's sample at the gain and low-pass of its velocity, and with the damper on
// a note off damps it as the damper does: by its register, not at all from G6 up, slower
// with sustain part-way down (controller 64 between 0 and 127), and not while sustain
// (that, or another source of it on the main thread) is fully down, until it comes up. All notes off
// (controller 123) lets go of every note. The main thread then delivers each note as
// before: as the key is pressed, the player takes the voice started here for it instead
// of starting the sample again (or fades it out when the key does not play, say on a
// screen with no keyboard), and what it stops later it stops on that voice.
//
// The audio thread decides by what the main thread last published: whether a keyboard
// takes notes, the damper setting, sustain from its other sources, and the samples
// decoded so far.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "host/desktop/midi/JackMidiClient.h"
#include "host/desktop/midi/MidiParser.h"
#include "stage/platform/VoiceMixer.h"

namespace stage {
class MixerSoundPlayer;
}

class MidiVoices : public JackMidiClient::NoteHandler {
public:
    static constexpr int kNoteCount = 128;

    // `player` (not owned) renders on the JACK thread.
    explicit MidiVoices(stage::MixerSoundPlayer& player);

    // Main thread, every frame: what the audio thread goes by.
    void publish(bool keyboardTakesNotes, bool damper, bool sustainBesidesMidi);
    // Main thread, around the delivery of a note on: the voice started for it is offered
    // to the player, and fades when no play took it.
    void beginNoteOn(int note);
    void endNoteOn();

    void onEvent(const uint8_t* bytes, size_t size) override;

private:
    struct Note {
        stage::VoiceMixer::LiveVoice voice;
        bool held = false;
        bool sustained = false;  // let go while sustain was down: follows the pedal until it is up
    };

    void noteOn(int note, int velocity);
    void noteOff(int note);
    void control(int controller, int value);
    void fade(int note, Note& state);
    // 0 up to 1 fully down.
    float sustainDepth() const;

    stage::MixerSoundPlayer& player;
    // Main thread to audio thread.
    std::array<std::atomic<const stage::VoiceMixer::Sample*>, kNoteCount> samples{};
    std::atomic<bool> takesNotes{false};
    std::atomic<bool> damper{false};
    std::atomic<bool> sustainBesides{false};
    // Audio thread to main thread: each note's voice started and not yet offered, as
    // id + 1 in the high half and generation in the low; 0 for none.
    std::array<std::atomic<uint64_t>, kNoteCount> started{};
    // Audio thread.
    MidiParser parser;
    std::vector<MidiMessage> parsed;  // its storage reserved up front
    std::array<Note, kNoteCount> notes{};
    float midiSustain = 0;  // controller 64's depth
    float sampleRate = 0;
};

/*
 * Starts and damps notes from raw MIDI events on the audio thread, ahead of the main thread's own
 * handling of them. publish() hands over the samples and the keyboard and pedal state through
 * atomics; onEvent() parses and plays. Each voice started is left in `started`, where
 * beginNoteOn() picks it up and offers it to the player until endNoteOn().
 */
#include "host/desktop/midi/MidiVoices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/KeyVelocity.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "stage/platform/MixerSoundPlayer.h"

namespace {

constexpr int kSustainController = 64;
constexpr int kAllNotesOffController = 123;
constexpr float kMaxControlValue = 127;
// A single event holds at most this many messages (running status: two bytes each).
constexpr size_t kMessagesPerEvent = 128;

// Voice and generation share one 64-bit value so that a single atomic carries both. The id is
// stored plus one, leaving 0 to mean no voice: id 0 with generation 5 becomes 0x0000000100000005.
uint64_t pack(stage::VoiceMixer::LiveVoice voice) {
    return (uint64_t(uint32_t(voice.id + 1)) << 32) | voice.generation;
}

stage::VoiceMixer::LiveVoice unpack(uint64_t packed) { return {int(packed >> 32) - 1, uint32_t(packed)}; }

}  // namespace

MidiVoices::MidiVoices(stage::MixerSoundPlayer& mixerPlayer)
    : player(mixerPlayer), sampleRate(float(mixerPlayer.getSampleRate())) {
    // Room for the largest event onEvent() accepts, 256 bytes at two a message, so parsing need
    // not allocate on the audio thread.
    parsed.reserve(kMessagesPerEvent);
}

void MidiVoices::publish(bool keyboardTakesNotes, bool damperOn, bool sustainBesidesMidi) {
    // Samples not found yet are looked up again at each call; one that is found stays. The release
    // store pairs with the acquire load in noteOn(), which makes the sample's contents visible
    // there.
    for (int note = KeyNotes::kLowestNote; note <= KeyNotes::kHighestNote; ++note)
        if (!samples[size_t(note)].load(std::memory_order_relaxed))
            samples[size_t(note)].store(player.findEffect(keySoundNames[KeyNotes::keyOfNote(note)]),
                                        std::memory_order_release);
    takesNotes.store(keyboardTakesNotes, std::memory_order_relaxed);
    damper.store(damperOn, std::memory_order_relaxed);
    sustainBesides.store(sustainBesidesMidi, std::memory_order_relaxed);
}

void MidiVoices::beginNoteOn(int note) {
    if (note < 0 || note >= kNoteCount) return;
    // The exchange takes the voice out, so it is offered at most once.
    const uint64_t packed = started[size_t(note)].exchange(0, std::memory_order_acquire);
    if (packed != 0) player.offerLiveVoice(samples[size_t(note)].load(std::memory_order_relaxed), unpack(packed));
}

void MidiVoices::endNoteOn() { player.endLiveOffer(); }

void MidiVoices::onEvent(const uint8_t* bytes, size_t size) {
    parsed.clear();
    parser.feed(bytes, std::min(size, 2 * kMessagesPerEvent), parsed);
    for (const MidiMessage& message : parsed) {
        switch (message.kind) {
            case MidiMessage::Kind::NoteOn: noteOn(message.data1, message.data2); break;
            case MidiMessage::Kind::NoteOff: noteOff(message.data1); break;
            case MidiMessage::Kind::ControlChange: control(message.data1, message.data2); break;
        }
    }
}

// A key already held plays nothing more, as on the main thread.
void MidiVoices::noteOn(int note, int velocity) {
    const stage::VoiceMixer::Sample* sample = samples[size_t(note)].load(std::memory_order_acquire);
    Note& state = notes[size_t(note)];
    // A note refused here is not marked held by it, so it leaves nothing for a note off to end.
    if (!sample || state.held || !takesNotes.load(std::memory_order_relaxed)) return;
    const float gain = std::min(1.0f, NoteVelocity::getGain(velocity));
    const float lowPassHz = gain < 1.0f ? KeyVelocity::getLowPassHz(KeyNotes::keyOfNote(note), gain) : 0.0f;
    // Also clears the sustained mark of an earlier strike, so that pedal moves leave the newly
    // held note alone.
    state = {player.getVoiceMixer().startLive(*sample, gain, gain, lowPassHz), true, false};
    started[size_t(note)].store(pack(state.voice), std::memory_order_release);
}

void MidiVoices::noteOff(int note) {
    Note& state = notes[size_t(note)];
    if (!state.held) return;
    state.held = false;
    // Without the damper, or on a key whose fade time is infinite, a released note rings on.
    if (!damper.load(std::memory_order_relaxed) || std::isinf(Damper::getFadeSeconds(KeyNotes::keyOfNote(note))))
        return;
    // Marked so that later pedal moves can change the pace of its fade.
    if (sustainDepth() > 0.0f) state.sustained = true;
    // Fully held, it rings on as it is.
    if (sustainDepth() < 1.0f) fade(note, state);
}

void MidiVoices::control(int controller, int value) {
    if (controller == kAllNotesOffController) {
        // Goes through noteOff(), so the pedal still sustains these notes.
        for (int note = 0; note < kNoteCount; ++note) noteOff(note);
    } else if (controller == kSustainController) {
        const float before = sustainDepth();
        midiSustain = float(value) / kMaxControlValue;
        // While another source holds the sustain, the depth stays 1 whatever this pedal does; its
        // value is stored all the same.
        if (sustainDepth() == before) return;
        for (int note = 0; note < kNoteCount; ++note)
            if (notes[size_t(note)].sustained) fade(note, notes[size_t(note)]);
        if (sustainDepth() > 0.0f) return;
        // The marks go only after the loop has used them to start the undamped-pedal fades at full
        // pace.
        for (Note& state : notes) state.sustained = false;
    }
}

// As the damper on the main thread paces it: infinite with the pedal fully down.
void MidiVoices::fade(int note, Note& state) {
    // The further down the pedal, the longer the fade: 0.2 s at 48000 Hz with the pedal at half
    // takes 0.2 * 48000 / 0.5 = 19200 frames.
    const float open = 1.0f - sustainDepth();
    const float frames = open > 0.0f ? Damper::getFadeSeconds(KeyNotes::keyOfNote(note)) * sampleRate / open
                                     : std::numeric_limits<float>::infinity();
    player.getVoiceMixer().stopLive(state.voice, frames);
}

float MidiVoices::sustainDepth() const { return sustainBesides.load(std::memory_order_relaxed) ? 1.0f : midiSustain; }

#include "host/desktop/midi/MidiVoices.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "stage/platform/MixerSoundPlayer.h"

namespace {

constexpr int kSustainController = 64;
constexpr int kAllNotesOffController = 123;
// A single event holds at most this many messages (running status: two bytes each).
constexpr size_t kMessagesPerEvent = 128;

uint64_t pack(stage::VoiceMixer::LiveVoice voice) {
    return (uint64_t(uint32_t(voice.id + 1)) << 32) | voice.generation;
}

stage::VoiceMixer::LiveVoice unpack(uint64_t packed) { return {int(packed >> 32) - 1, uint32_t(packed)}; }

}  // namespace

MidiVoices::MidiVoices(stage::MixerSoundPlayer& player)
    : player(player), fadeFrames(Damper::kFadeSeconds * float(player.getSampleRate())) {
    parsed.reserve(kMessagesPerEvent);
}

void MidiVoices::publish(bool keyboardTakesNotes, bool damperOn, bool sustainBesidesMidi) {
    for (int note = KeyNotes::kLowestNote; note <= KeyNotes::kHighestNote; ++note)
        if (!samples[note].load(std::memory_order_relaxed))
            samples[note].store(player.findEffect(keySoundNames[KeyNotes::keyOfNote(note)]), std::memory_order_release);
    takesNotes.store(keyboardTakesNotes, std::memory_order_relaxed);
    damper.store(damperOn, std::memory_order_relaxed);
    sustainBesides.store(sustainBesidesMidi, std::memory_order_relaxed);
}

void MidiVoices::beginNoteOn(int note) {
    if (note < 0 || note >= kNoteCount) return;
    const uint64_t packed = started[note].exchange(0, std::memory_order_acquire);
    if (packed != 0) player.offerLiveVoice(samples[note].load(std::memory_order_relaxed), unpack(packed));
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
    const stage::VoiceMixer::Sample* sample = samples[note].load(std::memory_order_acquire);
    Note& state = notes[note];
    if (!sample || state.held || !takesNotes.load(std::memory_order_relaxed)) return;
    const float gain = std::min(1.0f, NoteVelocity::getGain(velocity));
    state = {player.getVoiceMixer().startLive(*sample, gain, gain), true, false};
    started[note].store(pack(state.voice), std::memory_order_release);
}

void MidiVoices::noteOff(int note) {
    Note& state = notes[note];
    if (!state.held) return;
    state.held = false;
    if (!damper.load(std::memory_order_relaxed)) return;
    if (isSustainHeld())
        state.sustained = true;
    else
        fade(state);
}

void MidiVoices::control(int controller, int value) {
    if (controller == kAllNotesOffController) {
        for (int note = 0; note < kNoteCount; ++note) noteOff(note);
    } else if (controller == kSustainController) {
        midiSustain = value >= 64;
        if (isSustainHeld()) return;
        for (Note& state : notes)
            if (std::exchange(state.sustained, false)) fade(state);
    }
}

void MidiVoices::fade(Note& state) { player.getVoiceMixer().stopLive(state.voice, fadeFrames); }

bool MidiVoices::isSustainHeld() const { return midiSustain || sustainBesides.load(std::memory_order_relaxed); }

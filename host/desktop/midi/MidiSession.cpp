/*
 * Joins the MIDI ports, the take recorder and the app's keys. Once a frame deliverPending()
 * publishes the keyboard's state to the voices, flushes the take and dispatches what arrived to
 * the sink. Key presses and releases come back through the listener methods, which record them and
 * send them out.
 */
#include "host/desktop/midi/MidiSession.h"

#include <filesystem>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyNotes.h"
#include "host/desktop/midi/MidiVoices.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/InputSink.h"

MidiSession::MidiSession() { KeyPressListener::set(this); }

MidiSession::~MidiSession() {
    // Another listener may have taken the place since; it must stay registered.
    if (KeyPressListener::get() == this) KeyPressListener::set(nullptr);
    takeRecorder.stop();
    ports.close();
}

bool MidiSession::openPorts(const MidiPorts::Settings& settings, bool sendThru, MidiPorts::ArrivalHook onArrival) {
    thru = sendThru;
    return ports.open(settings, std::move(onArrival));
}

void MidiSession::deliverPending(stage::InputSink& sink) {
    if (voices)
        voices->publish(stage::SceneManager::getInstance().getEventDispatcher().takesNotes(),
                        ProgramSettings::getInstance()->getDamper(),
                        Damper::getInstance()->isSustainHeldBesides(Damper::SustainSource::Midi));
    // Flushed before this frame's messages are dispatched, so notes they cause reach the file with
    // the next flush, or when the take stops.
    takeRecorder.flush();
    // takeMessages() appends, so last frame's messages have to go first.
    arrived.clear();
    ports.takeMessages(arrived);
    for (const MidiMessage& message : arrived) {
        if (message.kind == MidiMessage::Kind::ControlChange) {
            sink.dispatchControl(message.data1, message.data2);
            continue;
        }
        const int velocity = message.kind == MidiMessage::Kind::NoteOn ? message.data2 : 0;
        // The begin and end calls bracket the dispatch, so the voice already started is on offer
        // just while this note is handled.
        if (voices && velocity > 0) voices->beginNoteOn(message.data1);
        sink.dispatchNote(message.data1, velocity, message.channel);
        if (voices && velocity > 0) voices->endNoteOn();
    }
}

void MidiSession::keyPressed(const KeyPress& press) {
    const int note = KeyNotes::noteOfKey(press.keyIndex);
    takeRecorder.noteOn(note, press.velocity);
    // The take has the note either way; only sending depends on thru, which keeps input from being
    // echoed unasked.
    if (press.source != KeyPress::Source::midiNote || thru) ports.sendNoteOn(note, press.velocity, press.channel);
}

// A note off for a note "in" pressed and thru did not send finds nothing to end.
void MidiSession::keyReleased(int keyIndex, int channel) {
    const int note = KeyNotes::noteOfKey(keyIndex);
    takeRecorder.noteOff(note);
    ports.sendNoteOff(note, channel);
}

void MidiSession::recordingStarted(const std::string& mp3Path, MidiTakeRecorder::Clock clock) {
    // "song.mp3" gives "song.mid" in the same directory.
    takeRecorder.start(std::filesystem::path(mp3Path).replace_extension(".mid").string(), std::move(clock));
}

void MidiSession::recordingStopped() { takeRecorder.stop(); }

void MidiSession::sustainChanged(bool held) { takeRecorder.sustain(held); }

void MidiSession::setTakeFailureHandler(MidiTakeRecorder::FailureHandler handler) {
    takeRecorder.setFailureHandler(std::move(handler));
}

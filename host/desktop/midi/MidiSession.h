#pragma once
// The program's MIDI while it runs. Notes arriving at "in" are input like touches: the
// loop polls this source and they go into the engine, where the keyboard the person
// plays takes them. Every key pressed or released on screen goes out of "out" as a note
// on or off on its keyboard's channel, at the velocity the press carries; keys that notes
// from "in" pressed only with thru, at the velocity they came with. A recording
// keeps every note played as its MIDI take, ports open or not. Main thread.
#include <string>

#include "Classes/Sprite/KeyPressListener.h"
#include "host/desktop/midi/MidiPorts.h"
#include "host/desktop/midi/MidiTakeRecorder.h"
#include "stage/input/InputSource.h"

class MidiVoices;

class MidiSession : public stage::InputSource, public KeyPressListener {
public:
    // Hears every key of the app from now on.
    MidiSession();
    // Ends the take, sends a note off for every note still on, and leaves the MIDI system.
    ~MidiSession() override;
    MidiSession(const MidiSession&) = delete;
    MidiSession& operator=(const MidiSession&) = delete;

    // False (with the ports' one warning) when there is no MIDI system: the rest works on.
    bool openPorts(const MidiPorts::Settings& settings, bool thru, MidiPorts::ArrivalHook onArrival);
    // Leaves the MIDI system (the notes sent on are sent off); takes keep being recorded.
    void closePorts() { ports.close(); }
    // The MIDI system under the open ports went away (a JACK server that stopped).
    bool hasLostPorts() const { return ports.hasStopped(); }

    // Each note on from "in" takes over the voice `voices` (not owned; null for none)
    // started for it on the audio thread.
    void setVoices(MidiVoices* played) { voices = played; }

    void deliverPending(stage::InputSink& sink) override;
    void keyPressed(const KeyPress& press) override;
    void keyReleased(int keyIndex, int channel) override;
    void sustainChanged(bool held) override;

    // The recording whose MP3 is `mp3Path` has started: its take goes beside it, with the
    // same name and the ending ".mid", timed on `clock`, the recording's seconds, and
    // reaches the file once a frame.
    void recordingStarted(const std::string& mp3Path, MidiTakeRecorder::Clock clock);
    void recordingStopped();
    // Hears why a take's notes could not be kept.
    void setTakeFailureHandler(MidiTakeRecorder::FailureHandler handler);

private:
    MidiPorts ports;
    MidiTakeRecorder takeRecorder;
    bool thru = false;
    MidiVoices* voices = nullptr;
    std::vector<MidiMessage> arrived;  // kept for its storage
};

#pragma once
// The program's place in the MIDI system: a client "Glissando" with a virtual input port
// "in" and a virtual output port "out" that other programs connect to, optionally also
// connected to the first existing port whose name contains a given text; on the ALSA
// sequencer or a JACK server.
//
// Messages arrive on the MIDI system's thread and wait in a queue for the main thread,
// which takes them between frames; sending and closing are for the main thread too.
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/desktop/midi/HeldNotes.h"
#include "host/desktop/midi/MidiClient.h"
#include "host/desktop/midi/MidiMessage.h"
#include "host/desktop/midi/MidiParser.h"

class JackAudioClient;
class MidiVoices;

class MidiPorts {
public:
    enum class System { Default /* the ALSA sequencer where it exists, else JACK */, Alsa, Jack };

    struct Settings {
        System system = System::Default;
        std::string inputMatch;   // also take input from the first port whose name contains this; "" for none
        std::string outputMatch;  // also send to the first port whose name contains this; "" for none
        // With the sound on JACK: the client the ports join, which makes JACK the default
        // system, and what plays the notes read there at their frames (not owned; null
        // for none).
        JackAudioClient* jackAudio = nullptr;
        MidiVoices* voices = nullptr;
    };

    // Runs on the MIDI system's thread after each arrival, e.g. to wake the main loop.
    using ArrivalHook = std::function<void()>;

    MidiPorts();
    ~MidiPorts();  // closes
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    // False, with one line in the log saying why, when there is no MIDI system to open:
    // the program then plays on without MIDI. A port to connect to that is not found is
    // logged, and the virtual ports stay open.
    bool open(const Settings& settings, ArrivalHook onArrival = {});
    bool isOpen() const { return client != nullptr; }
    // Open, but the MIDI system under the ports went away.
    bool hasStopped() const { return client && client->hasStopped(); }
    // Sends a note off for every note sent on and not yet off, then leaves the MIDI system.
    void close();

    // Appends the messages that arrived since the last call.
    void takeMessages(std::vector<MidiMessage>& messages);

    // On MIDI channel `channel`, 0..15.
    void sendNoteOn(int note, int velocity, int channel);
    void sendNoteOff(int note, int channel);

private:
    static std::unique_ptr<MidiClient> openJack(const Settings& settings, const MidiClient::Receiver& receiver);
    void receive(const uint8_t* bytes, size_t size);
    void send(uint8_t status, int channel, int note, int velocity);

    std::unique_ptr<MidiClient> client;
    ArrivalHook arrivalHook;
    std::array<HeldNotes, 16> sentNotes;  // per channel

    // Guards what the MIDI thread hands over: parser and queue. The main thread holds it
    // only to move the queue out.
    std::mutex queueMutex;
    MidiParser parser;
    std::vector<MidiMessage> queue;
};

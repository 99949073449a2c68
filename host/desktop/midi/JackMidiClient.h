#pragma once
// The client on a JACK server, one client "Glissando" with both ports, through JACK's
// own API (RtMidi would open a client for each direction, and the second would be
// renamed). Input is read, and queued output written, in JACK's process callback.
#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <memory>

#include "host/desktop/midi/MidiClient.h"

class JackMidiClient : public MidiClient {
public:
    // Null when no JACK server runs (logged at debug level only: the caller says it).
    static std::unique_ptr<JackMidiClient> open(Receiver receiver);
    ~JackMidiClient() override;

    void send(const uint8_t* bytes, size_t size) override;
    void connectMatching(const std::string& inputMatch, const std::string& outputMatch) override;
    void flush() override;

private:
    JackMidiClient() = default;
    static int process(jack_nframes_t frames, void* self);
    void connectFirst(const std::string& match, unsigned long otherFlags, jack_port_t* ours, bool ourIsSource);

    Receiver receiver;
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    // From the main thread to the process callback: each message as one size byte and
    // its bytes. Single writer, single reader, no lock on JACK's real-time thread.
    jack_ringbuffer_t* outgoing = nullptr;
};

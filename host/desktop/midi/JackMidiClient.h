#pragma once
// The client on a JACK server, one client "Glissando" with both ports, through JACK's
// own API (RtMidi would open a client for each direction, and the second would be
// renamed). Input is read, and queued output written, in JACK's process callback; with
// the sound on JACK too, the ports join the sound's client and its callback, where each
// note is handed on, with the mix rendered up to its frame, before the receiver hears it.
// The callback only copies what arrives into a ring: a thread of the client's own hands
// it to the receiver.
#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <atomic>
#include <memory>
#include <thread>

#include "host/desktop/jack/JackAudioClient.h"
#include "host/desktop/midi/MidiClient.h"

class JackMidiClient : public MidiClient, private JackAudioClient::Part {
public:
    // Plays the notes as the callback reads them, each at its frame.
    class NoteHandler {
    public:
        virtual ~NoteHandler() = default;
        // The JACK thread, with the mix rendered up to the event's frame: the bytes of one
        // event. Must neither lock nor allocate.
        virtual void onEvent(const uint8_t* bytes, size_t size) = 0;
    };

    // Null when no JACK server runs (logged at debug level only: the caller says it).
    static std::unique_ptr<JackMidiClient> open(Receiver receiver);
    // The ports on the sound's client (not owned; outlives this), each note handed to
    // `notes` first (not owned; may be null). Null when the ports cannot be made (logged).
    static std::unique_ptr<JackMidiClient> attach(JackAudioClient& audio, Receiver receiver, NoteHandler* notes);
    ~JackMidiClient() override;

    void send(const uint8_t* bytes, size_t size) override;
    void connectMatching(const std::string& inputMatch, const std::string& outputMatch) override;
    void flush() override;
    bool hasStopped() const override;

private:
    JackMidiClient() = default;
    bool setUp(jack_client_t* client);
    static int processAlone(jack_nframes_t frames, void* self);
    // JACK's thread, or a signal handler's: only the flag is set.
    static void serverStopped(void* self);
    void process(jack_nframes_t frames, JackAudioClient& audio) override;
    void readInput(jack_nframes_t frames, JackAudioClient* audio);
    void writeOutput(jack_nframes_t frames);
    void forward();
    void connectFirst(const std::string& match, unsigned long otherFlags, jack_port_t* ours, bool ourIsSource);

    Receiver receiver;
    JackAudioClient* audio = nullptr;  // when the ports are on the sound's client
    std::atomic<bool> stopped{false};  // the server of a client of our own went
    NoteHandler* notes = nullptr;
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    // From the main thread to the process callback: each message as one size byte and
    // its bytes. Single writer, single reader, no lock on JACK's real-time thread.
    jack_ringbuffer_t* outgoing = nullptr;
    // From the process callback to the forwarding thread, which `arrived` wakes: the
    // same framing.
    jack_ringbuffer_t* incoming = nullptr;
    sem_t arrived{};
    std::atomic<bool> forwarding{true};
    std::thread forwarder;
};

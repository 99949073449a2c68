/*
 * Moves MIDI messages between JACK's process callback and ordinary threads through two rings.
 * Incoming events go from readInput() through one ring to forward(), which runs on its own thread
 * and calls the receiver; outgoing ones go from send() through the other to writeOutput(). open()
 * makes a client driven by processAlone(), while attach() borrows the sound's client and is driven
 * through process(). Either way setUp() must finish before the callback runs, because the callback
 * uses the ports and rings without checking them.
 */
#include "host/desktop/midi/JackMidiClient.h"

#include <jack/midiport.h>

#include <chrono>
#include <thread>

#include "stage/platform/Log.h"

namespace {

constexpr const char* kLogTag = "MIDI";
constexpr size_t kOutgoingBytes = 16384;
constexpr size_t kIncomingBytes = 16384;
// The largest length one size byte can hold, so a size read back from a ring never exceeds the
// message buffers of this length.
constexpr size_t kLongestMessage = 255;

// libjack's own complaints (a server not found is one) go to the log, not the terminal.
void logJackLine(const char* text) { stage::logPrint(stage::LogPriority::Debug, "JACK", "%s", text); }

}  // namespace

std::unique_ptr<JackMidiClient> JackMidiClient::open(Receiver receiver) {
    jack_set_error_function(logJackLine);
    jack_set_info_function(logJackLine);
    std::unique_ptr<JackMidiClient> self(new JackMidiClient());
    self->receiver = std::move(receiver);
    jack_status_t status;
    // JackNoStartServer makes a missing server a failure instead of launching one.
    // JackUseExactName does the same for a taken name: a renamed client would escape the prefix
    // test in connectFirst().
    jack_client_t* client = jack_client_open(kName, JackOptions(JackNoStartServer | JackUseExactName), &status);
    if (!client) {
        stage::logPrint(stage::LogPriority::Debug, kLogTag, "no JACK client \"%s\" (status 0x%x)", kName,
                        unsigned(status));
        return nullptr;
    }
    jack_on_shutdown(client, serverStopped, self.get());
    // The chain stops at the first failure, which the JACK calls report as nonzero. Returning null
    // then destroys self, whose destructor closes the client.
    if (!self->setUp(client) || jack_set_process_callback(client, processAlone, self.get()) || jack_activate(client)) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "cannot set up the JACK client \"%s\"", kName);
        return nullptr;
    }
    return self;
}

std::unique_ptr<JackMidiClient> JackMidiClient::attach(JackAudioClient& audio, Receiver receiver, NoteHandler* notes) {
    std::unique_ptr<JackMidiClient> self(new JackMidiClient());
    self->receiver = std::move(receiver);
    self->notes = notes;
    if (!self->setUp(audio.getClient())) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "cannot add MIDI ports to the JACK client \"%s\"", kName);
        return nullptr;
    }
    self->audio = &audio;
    audio.setPart(self.get());
    return self;
}

// The client is this object's to close only when it opened it (`audio` unset).
bool JackMidiClient::setUp(jack_client_t* opened) {
    client = opened;
    // Made before the thread starts, because forward() waits on it straight away.
    sem_init(&arrived, 0, 0);
    forwarder = std::thread(&JackMidiClient::forward, this);
    in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    outgoing = jack_ringbuffer_create(kOutgoingBytes);
    incoming = jack_ringbuffer_create(kIncomingBytes);
    return in && out && outgoing && incoming;
}

JackMidiClient::~JackMidiClient() {
    if (audio) {
        audio->setPart(nullptr);
        if (!audio->hasStopped()) {
            jack_port_unregister(client, in);
            jack_port_unregister(client, out);
        }
    } else if (client) {
        jack_client_close(client);  // deactivates first: the callback has stopped
    }
    if (forwarder.joinable()) {
        // Cleared before the post: forward() looks at the flag only after it has woken and drained
        // the ring, so in the other order it could go back to sleep and join() would never return.
        forwarding.store(false);
        sem_post(&arrived);
        forwarder.join();
        sem_destroy(&arrived);
    }
    if (outgoing) jack_ringbuffer_free(outgoing);
    if (incoming) jack_ringbuffer_free(incoming);
}

void JackMidiClient::serverStopped(void* arg) { static_cast<JackMidiClient*>(arg)->stopped.store(true); }

// The flag is set only for a client from open(), which registers serverStopped(); an attached one
// asks the sound's client.
bool JackMidiClient::hasStopped() const { return stopped.load() || (audio && audio->hasStopped()); }

int JackMidiClient::processAlone(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackMidiClient*>(arg);
    self->readInput(frames, nullptr);
    self->writeOutput(frames);
    return 0;
}

void JackMidiClient::process(jack_nframes_t frames, JackAudioClient& sound) {
    readInput(frames, &sound);
    writeOutput(frames);
}

// An event the ring has no room for is dropped: the thread that empties it has stalled.
void JackMidiClient::readInput(jack_nframes_t frames, JackAudioClient* sound) {
    void* input = jack_port_get_buffer(in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(input);
    bool any = false;
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, input, i) != 0 || event.size == 0 || event.size > kLongestMessage) continue;
        // JACK lists events in time order, so the mix advances from one to the next: with notes at
        // frames 0 and 200, it is rendered up to 200 before the second is handed on.
        if (sound) sound->renderUpTo(event.time);
        if (notes) notes->onEvent(event.buffer, event.size);
        // A 3-byte note on needs 4 bytes with its size byte. Checking for both keeps a partial
        // message out of the ring, which would make forward() take later bytes for sizes. The note
        // handler has already had the event, so a full ring costs only the receiver.
        if (jack_ringbuffer_write_space(incoming) < event.size + 1) continue;
        const auto size = uint8_t(event.size);
        jack_ringbuffer_write(incoming, reinterpret_cast<const char*>(&size), 1);
        jack_ringbuffer_write(incoming, reinterpret_cast<const char*>(event.buffer), event.size);
        any = true;
    }
    // One post covers all the period's events, as forward() empties the ring each time it wakes.
    if (any) sem_post(&arrived);
}

void JackMidiClient::writeOutput(jack_nframes_t frames) {
    void* output = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(output);
    uint8_t message[kLongestMessage];
    uint8_t size = 0;
    // send() writes the size byte and the body separately, so the callback may come between the
    // two. Peeking leaves the size byte in place until the whole message is there: for 3 bytes, 4
    // must be readable.
    while (jack_ringbuffer_peek(outgoing, reinterpret_cast<char*>(&size), 1) == 1 &&
           jack_ringbuffer_read_space(outgoing) >= size + 1u) {
        // What does not fit in this period waits for the next, in order.
        if (jack_midi_max_event_size(output) < size) break;
        jack_ringbuffer_read_advance(outgoing, 1);
        jack_ringbuffer_read(outgoing, reinterpret_cast<char*>(message), size);
        // Time 0 puts each queued message at the period's first frame.
        jack_midi_event_write(output, 0, message, size);
    }
}

void JackMidiClient::forward() {
    uint8_t message[kLongestMessage];
    uint8_t size = 0;
    while (forwarding.load()) {
        // sem_wait() also returns nonzero when a signal interrupts it, which is no arrival, so the
        // wait is repeated.
        while (sem_wait(&arrived) != 0) {}
        while (jack_ringbuffer_read(incoming, reinterpret_cast<char*>(&size), 1) == 1) {
            jack_ringbuffer_read(incoming, reinterpret_cast<char*>(message), size);
            receiver(message, size);
        }
    }
}

void JackMidiClient::send(const uint8_t* bytes, size_t size) {
    // A message is queued whole or refused whole, never cut short.
    if (size == 0 || size > kLongestMessage || jack_ringbuffer_write_space(outgoing) < size + 1) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "a message of %zu bytes could not be sent", size);
        return;
    }
    uint8_t length = uint8_t(size);
    jack_ringbuffer_write(outgoing, reinterpret_cast<const char*>(&length), 1);
    jack_ringbuffer_write(outgoing, reinterpret_cast<const char*>(bytes), size);
}

void JackMidiClient::flush() {
    // A period or two at most; a server that stopped running would never empty it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (jack_ringbuffer_read_space(outgoing) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The last period written must still be handed on before the port goes.
    jack_nframes_t period = jack_get_buffer_size(client);
    jack_nframes_t rate = jack_get_sample_rate(client);
    // Two periods in microseconds: 1024 frames at 48000 Hz give 2,000,000 × 1024 / 48000 = 42,666,
    // about 43 ms.
    if (rate > 0) std::this_thread::sleep_for(std::chrono::microseconds(2'000'000ull * period / rate));
}

void JackMidiClient::connectMatching(const std::string& inputMatch, const std::string& outputMatch) {
    connectFirst(inputMatch, JackPortIsOutput, in, false);
    connectFirst(outputMatch, JackPortIsInput, out, true);
}

// Ports of our own client are left out: "out" would otherwise match our own "out".
void JackMidiClient::connectFirst(const std::string& match, unsigned long otherFlags, jack_port_t* ours,
                                  bool ourIsSource) {
    if (match.empty()) return;
    const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, otherFlags);
    const std::string ownPrefix = std::string(kName) + ":";
    const char* found = nullptr;
    // jack_get_ports() returns null when no port fits, hence the test of names itself.
    for (const char** name = names; name && *name && !found; ++name) {
        std::string candidate = *name;
        if (candidate.rfind(ownPrefix, 0) != 0 && candidate.find(match) != std::string::npos) found = *name;
    }
    if (!found) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "no port whose name contains \"%s\"", match.c_str());
    } else {
        const char* ourName = jack_port_name(ours);
        // jack_connect() takes the source port first, so the order depends on which side is ours.
        int error = ourIsSource ? jack_connect(client, ourName, found) : jack_connect(client, found, ourName);
        if (error)
            stage::logPrint(stage::LogPriority::Warn, kLogTag, "cannot connect to \"%s\"", found);
        else
            stage::logPrint(stage::LogPriority::Info, kLogTag, "connected to \"%s\"", found);
    }
    // found points into this list, so it is freed only after the connection and the log lines have
    // used it.
    jack_free(names);
}

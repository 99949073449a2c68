/*
 * Splits its work between the test's thread and JACK's process callback. The test opens the
 * client, reads the clock, then hands over messages and a first frame through start; from then on
 * each callback cycle sends the messages that fall due and copies the audio inputs into
 * preallocated buffers. Progress returns through atomics, which waitUntilDone polls. Recordings
 * should be read once that wait has succeeded, as the callback writes them until they are full.
 */
#include "tests/support/JackProbe.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <thread>

bool JackProbe::open(const std::string& name, int audioInputs, size_t recordFrames) {
    // With JackNoStartServer a missing server makes the open fail instead of launching one.
    client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client) return false;
    midiOut = jack_port_register(client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    midiInPort = jack_port_register(client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    for (int i = 0; i < audioInputs; ++i) {
        const std::string port = "in_" + std::to_string(i + 1);
        inputs.push_back(jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        recordings.emplace_back(recordFrames, 0.0f);
    }
    const bool ports = midiOut && midiInPort && std::find(inputs.begin(), inputs.end(), nullptr) == inputs.end();
    // Both callbacks are set before activation, because JACK accepts them only on an inactive
    // client and starts calling process once it is active.
    return ports && jack_set_process_callback(client, process, this) == 0 &&
           jack_set_xrun_callback(client, onUnderrun, this) == 0 && jack_activate(client) == 0;
}

JackProbe::~JackProbe() {
    if (client) jack_client_close(client);
}

std::string JackProbe::portName(const std::string& shortName) const {
    return std::string(jack_get_client_name(client)) + ":" + shortName;
}

std::vector<std::string> JackProbe::getConnections(const std::string& port) const {
    std::vector<std::string> names;
    jack_port_t* found = jack_port_by_name(client, port.c_str());
    const char** connected = found ? jack_port_get_all_connections(client, found) : nullptr;
    for (const char** name = connected; name && *name; ++name) names.emplace_back(*name);
    jack_free(connected);
    return names;
}

void JackProbe::start(std::vector<Message> toSend, uint64_t from) {
    messages = std::move(toSend);
    firstFrame = from;
    // The release store publishes the messages and first frame written above; the callback's
    // acquire load of the flag sees them complete, so neither needs a lock.
    started.store(true, std::memory_order_release);
}

bool JackProbe::waitUntilDone(double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // With no audio inputs the target is 0, and the wait depends on the messages alone.
    const size_t full = recordings.empty() ? 0 : recordings[0].size();
    while (nextMessage.load() < messages.size() || recorded.load() < full) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int JackProbe::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackProbe*>(arg);
    const uint64_t cycleStart = self->clock.load(std::memory_order_relaxed);
    self->clock.store(cycleStart + frames, std::memory_order_release);
    self->midiIn.fetch_add(jack_midi_get_event_count(jack_port_get_buffer(self->midiInPort, frames)));
    void* out = jack_port_get_buffer(self->midiOut, frames);
    // JACK requires the MIDI output buffer to be cleared in each cycle before events are written,
    // so this also runs before start.
    jack_midi_clear_buffer(out);
    if (!self->started.load(std::memory_order_acquire)) return 0;
    self->send(frames, cycleStart);
    self->record(frames, cycleStart);
    return 0;
}

int JackProbe::onUnderrun(void* arg) {
    auto* self = static_cast<JackProbe*>(arg);
    if (self->started.load(std::memory_order_acquire)) self->underruns.fetch_add(1);
    return 0;
}

void JackProbe::send(jack_nframes_t frames, uint64_t cycleStart) {
    void* out = jack_port_get_buffer(midiOut, frames);
    size_t next = nextMessage.load(std::memory_order_relaxed);
    // Takes the messages due before the end of this cycle. With 256 frames from clock 512, a
    // message for frame 600 is written at offset 88, one for 800 waits for the next cycle, and one
    // for 500 is counted late and not sent. The loop stops at the first message not yet due, hence
    // the need for frame order.
    for (; next < messages.size() && messages[next].frame < cycleStart + frames; ++next) {
        const Message& message = messages[next];
        if (message.frame < cycleStart ||
            jack_midi_event_write(out, jack_nframes_t(message.frame - cycleStart), message.bytes.data(), 3) != 0)
            late.fetch_add(1);
    }
    nextMessage.store(next, std::memory_order_release);
}

void JackProbe::record(jack_nframes_t frames, uint64_t cycleStart) {
    const size_t full = recordings.empty() ? 0 : recordings[0].size();
    size_t done = recorded.load(std::memory_order_relaxed);
    if (cycleStart + frames <= firstFrame || done >= full) return;
    // Trims the first cycle to the requested start. With firstFrame 600 and 256 frames from clock
    // 512, skip is 88 and 168 samples land at index 0; the next cycle, from 768, continues at
    // index 168. The count is also capped so the last cycle cannot run past the buffer.
    const size_t skip = cycleStart < firstFrame ? size_t(firstFrame - cycleStart) : 0;
    const size_t at = size_t(cycleStart + skip - firstFrame);
    const size_t count = std::min(size_t(frames) - skip, full - at);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto* samples = static_cast<const float*>(jack_port_get_buffer(inputs[i], frames));
        std::copy_n(samples + skip, count, recordings[i].begin() + long(at));
    }
    recorded.store(at + count, std::memory_order_release);
}

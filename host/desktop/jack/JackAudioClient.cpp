/*
 * Plays the mixer's sound from inside JACK's process callback. open() creates the client, and
 * activate() fits the player to the server's rate and period before the callback can run. From
 * then on process() lets the part render piecewise through renderUpTo(), then renders what is
 * left, turning the interleaved 16-bit mix into two float port buffers. The render position
 * belongs to the callback alone; the part, the stop flag and the cycle counters are atomics shared
 * with other threads.
 */
#include "host/desktop/jack/JackAudioClient.h"

#include <thread>

#include "stage/platform/Log.h"
#include "stage/platform/MixerSoundPlayer.h"

namespace {

constexpr const char* kLogTag = "JACK";
// Samples from -32768 to 32767 become floats from -1.0 to just under 1.0; 16384 becomes 0.5.
constexpr float kFullScale = 32768.0f;

// libjack's own complaints (a server not found is one) go to the log, not the terminal.
void logJackLine(const char* text) { stage::logPrint(stage::LogPriority::Debug, kLogTag, "%s", text); }

}  // namespace

std::unique_ptr<JackAudioClient> JackAudioClient::open(stage::MixerSoundPlayer& player, bool connect) {
    jack_set_error_function(logJackLine);
    jack_set_info_function(logJackLine);
    std::unique_ptr<JackAudioClient> self(new JackAudioClient(player));
    jack_status_t status;
    // A missing server is not started, and a name already taken fails the open instead of being
    // altered.
    self->client = jack_client_open(kName, JackOptions(JackNoStartServer | JackUseExactName), &status);
    if (!self->client) {
        stage::logPrint(stage::LogPriority::Debug, kLogTag, "no JACK client \"%s\" (status 0x%x)", kName,
                        unsigned(status));
        return nullptr;
    }
    if (!self->activate(connect)) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "cannot set up the JACK client \"%s\"", kName);
        return nullptr;
    }
    return self;
}

bool JackAudioClient::activate(bool connect) {
    const jack_nframes_t period = jack_get_buffer_size(client);
    // A longer period would overrun mix; refusing before the player is touched leaves it as it
    // was.
    if (period > kMaxPeriodFrames) return false;
    player.close();
    player.setExternalClock("jack", static_cast<int>(jack_get_sample_rate(client)));
    player.setExternalPeriod(static_cast<int>(period));
    if (!player.open()) return false;
    left = jack_port_register(client, "out_L", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    right = jack_port_register(client, "out_R", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    // JACK accepts callbacks only while the client is inactive, and connections only once it is
    // active, hence the order from here on.
    if (!left || !right || jack_set_process_callback(client, process, this) ||
        jack_set_buffer_size_callback(client, onBufferSize, this) || jack_set_xrun_callback(client, onUnderrun, this))
        return false;
    jack_on_info_shutdown(client, onShutdown, this);
    if (jack_activate(client)) return false;
    if (connect) connectToPlayback();
    return true;
}

JackAudioClient::~JackAudioClient() {
    // Deactivates first: the callback has stopped when it returns.
    if (client) jack_client_close(client);
}

// The first two physical playback ports take left and right; a single one takes both.
void JackAudioClient::connectToPlayback() {
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (!ports || !ports[0]) {
        stage::logPrint(stage::LogPriority::Warn, kLogTag, "the server has no playback ports to connect to");
    } else {
        const char* second = ports[1] ? ports[1] : ports[0];
        if (jack_connect(client, jack_port_name(left), ports[0]) || jack_connect(client, jack_port_name(right), second))
            stage::logPrint(stage::LogPriority::Warn, kLogTag, "cannot connect to \"%s\"", ports[0]);
    }
    jack_free(ports);
}

void JackAudioClient::setPart(Part* next) {
    part.store(next);
    // process() counts a cycle as started before it loads the part, so a callback that got the old
    // part is already in this number. With 7 started and 6 finished, the loop waits for the
    // seventh to end; a stopped server ends the wait too, as its cycle may never finish.
    const uint64_t started = cyclesStarted.load();
    while (cyclesFinished.load(std::memory_order_acquire) < started && !hasStopped()) std::this_thread::yield();
}

int JackAudioClient::process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackAudioClient*>(arg);
    self->cyclesStarted.fetch_add(1);
    self->leftOut = static_cast<float*>(jack_port_get_buffer(self->left, frames));
    self->rightOut = static_cast<float*>(jack_port_get_buffer(self->right, frames));
    self->periodFrames = std::min(frames, kMaxPeriodFrames);
    self->rendered = 0;
    if (Part* part = self->part.load()) part->process(frames, *self);
    self->renderUpTo(frames);
    self->cyclesFinished.fetch_add(1, std::memory_order_release);
    return 0;
}

// Continues from where the last call ended: in a period of 256, calls for 100, 180 and 256 mix
// 100, 80 and 76 frames. A frame already reached mixes nothing, so two notes on one frame are
// harmless.
void JackAudioClient::renderUpTo(jack_nframes_t frame) {
    frame = std::min(frame, periodFrames);
    if (frame <= rendered) return;
    const jack_nframes_t count = frame - rendered;
    player.render(mix, static_cast<int>(count));
    for (jack_nframes_t i = 0; i < count; ++i) {
        leftOut[rendered + i] = float(mix[2 * i]) / kFullScale;
        rightOut[rendered + i] = float(mix[2 * i + 1]) / kFullScale;
    }
    rendered = frame;
}

int JackAudioClient::onBufferSize(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackAudioClient*>(arg);
    self->player.setExternalPeriod(static_cast<int>(frames));
    return frames <= kMaxPeriodFrames ? 0 : 1;
}

int JackAudioClient::onUnderrun(void* arg) {
    static_cast<JackAudioClient*>(arg)->player.countUnderrun();
    return 0;
}

void JackAudioClient::onShutdown(jack_status_t, const char*, void* arg) {
    static_cast<JackAudioClient*>(arg)->stopped.store(true, std::memory_order_release);
}

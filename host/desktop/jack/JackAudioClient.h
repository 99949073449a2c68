#pragma once
// The program's sound on a JACK server: the client "Glissando" with the output ports
// "out_L" and "out_R", whose process callback renders the sound player's mix, at the
// server's rate and period. The MIDI ports join the same client as a part of its
// callback, which reads each note ahead of the mix and renders the period piece by
// piece up to each note's frame, so every note starts on its own frame.
//
// A server that stops, or that throws the client out, only sets a flag: the main thread
// asks hasStopped() and decides what plays on. Neither the callback nor the flag locks.
#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace stage {
class MixerSoundPlayer;
}

class JackAudioClient {
public:
    static constexpr const char* kName = "Glissando";
    // The longest period rendered; a server with a longer one is refused at open.
    static constexpr jack_nframes_t kMaxPeriodFrames = 8192;

    // What else runs in the callback, before the rest of the period is rendered.
    class Part {
    public:
        virtual ~Part() = default;
        // The JACK thread: the period of `frames`; renderUpTo() mixes up to a frame of it.
        virtual void process(jack_nframes_t frames, JackAudioClient& audio) = 0;
    };

    // Opens the client, has `player` (not owned; closed) render at the server's rate from
    // now on, opens it, activates the client and, with `connect`, wires the outputs to
    // the system's playback ports. Null when no server runs (logged at debug level only:
    // the caller says it) or the client cannot be set up (logged).
    static std::unique_ptr<JackAudioClient> open(stage::MixerSoundPlayer& player, bool connect);
    // Leaves the server; the player keeps rendering for no one until it is closed.
    ~JackAudioClient();
    JackAudioClient(const JackAudioClient&) = delete;
    JackAudioClient& operator=(const JackAudioClient&) = delete;

    jack_client_t* getClient() const { return client; }
    // Runs in the callback from the next period on (not owned; null for none). On return
    // no callback runs the part set before.
    void setPart(Part* part);
    // Within Part::process: the mix of this period up to `frame`, which the period's
    // rest follows.
    void renderUpTo(jack_nframes_t frame);
    // The server stopped or threw the client out: nothing renders any more.
    bool hasStopped() const { return stopped.load(std::memory_order_acquire); }

private:
    explicit JackAudioClient(stage::MixerSoundPlayer& mixerPlayer) : player(mixerPlayer) {}
    bool activate(bool connect);
    void connectToPlayback();
    static int process(jack_nframes_t frames, void* self);
    static int onBufferSize(jack_nframes_t frames, void* self);
    static int onUnderrun(void* self);
    static void onShutdown(jack_status_t code, const char* reason, void* self);

    stage::MixerSoundPlayer& player;
    jack_client_t* client = nullptr;
    jack_port_t* left = nullptr;
    jack_port_t* right = nullptr;
    std::atomic<bool> stopped{false};
    std::atomic<Part*> part{nullptr};
    std::atomic<uint64_t> cyclesStarted{0};
    std::atomic<uint64_t> cyclesFinished{0};

    // The JACK thread, within one period.
    float* leftOut = nullptr;
    float* rightOut = nullptr;
    jack_nframes_t periodFrames = 0;
    jack_nframes_t rendered = 0;
    int16_t mix[2 * kMaxPeriodFrames] = {};
};

#pragma once
// A measuring client on a JACK server: it sends MIDI messages out of "NAME:midi_out" at
// chosen frames of the server's clock and records what reaches its audio inputs
// "NAME:in_1", "NAME:in_2", ... frame by frame, so the answer of a program wired between
// the two can be timed to the frame. It also counts what arrives at "NAME:midi_in". All
// storage is made before the client runs: its callback neither locks nor allocates.
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class JackProbe {
public:
    struct Message {
        uint64_t frame;  // on the probe's clock (getFrameTime())
        std::array<uint8_t, 3> bytes;
    };

    // Up to `recordFrames` frames a input are kept. False when no server takes the client.
    bool open(const std::string& name, int audioInputs, size_t recordFrames);
    ~JackProbe();

    std::string portName(const std::string& shortName) const;
    uint32_t getSampleRate() const { return jack_get_sample_rate(client); }
    uint32_t getPeriodFrames() const { return jack_get_buffer_size(client); }
    // Every port `port` is connected to.
    std::vector<std::string> getConnections(const std::string& port) const;
    // The probe's clock: the frames its callback has been through. It counts the periods
    // the server runs, not the server's estimate of the time, which a missed period can
    // leave a period off.
    uint64_t getFrameTime() const { return clock.load(std::memory_order_acquire); }

    // Main thread, once: sends `messages` (in frame order, each still ahead) and records
    // from `firstFrame` on.
    void start(std::vector<Message> messages, uint64_t firstFrame);
    // Waits up to `seconds` until every message is sent and the recording is full.
    bool waitUntilDone(double seconds) const;
    // What input `index` (0 for in_1) recorded: frame i is firstFrame + i.
    const std::vector<float>& getRecording(int index) const { return recordings[size_t(index)]; }
    size_t getMidiInCount() const { return midiIn.load(); }
    // Messages that could not be written at their frame.
    size_t getLateCount() const { return late.load(); }
    // Periods the server missed (xruns, any client's) since start().
    size_t getUnderrunCount() const { return underruns.load(); }

private:
    static int process(jack_nframes_t frames, void* self);
    static int onUnderrun(void* self);
    void send(jack_nframes_t frames, uint64_t cycleStart);
    void record(jack_nframes_t frames, uint64_t cycleStart);

    jack_client_t* client = nullptr;
    jack_port_t* midiOut = nullptr;
    jack_port_t* midiInPort = nullptr;
    std::vector<jack_port_t*> inputs;
    std::vector<std::vector<float>> recordings;
    std::vector<Message> messages;
    uint64_t firstFrame = 0;
    std::atomic<bool> started{false};
    std::atomic<size_t> nextMessage{0};
    std::atomic<size_t> recorded{0};
    std::atomic<size_t> midiIn{0};
    std::atomic<size_t> late{0};
    std::atomic<size_t> underruns{0};
    std::atomic<uint64_t> clock{0};
};

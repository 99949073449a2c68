#pragma once
// Carries the final mix off the audio thread to somewhere slow (a file, an encoder):
// the audio thread only copies each period into a ring, and a worker thread of the
// stream's own hands what the ring holds to the consumer, in order. The format is the
// first period's. What a WAV file and a recording write both go through one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "stage/platform/AudioRing.h"
#include "stage/platform/MixTap.h"

namespace stage {

class SoundPlayer;

class MixStream : public MixTap {
public:
    // Interleaved samples, on the worker thread.
    using Consumer = std::function<void(const int16_t* samples, size_t count)>;
    // Told, on the worker thread, of each run of mix that is missing: dropped because the
    // worker fell behind, or never made because the whole process stood still while the
    // sound device's clock ran on (see SoundPlayer::losesStalledTime). The consumer is
    // handed as many samples of silence in its place, so what it writes keeps the time
    // that passed.
    using GapHandler = std::function<void(size_t missingSamples)>;

    // `ringSamples` of mix may wait for the worker, which takes up to `blockSamples` at a time.
    MixStream(size_t ringSamples, size_t blockSamples);
    ~MixStream() override;
    MixStream(const MixStream&) = delete;
    MixStream& operator=(const MixStream&) = delete;

    // Starts the worker and subscribes to `player` (not owned) until stop().
    void start(SoundPlayer& player, Consumer consumer, GapHandler gapHandler = {});
    // Unsubscribes, lets the worker hand on what is left and ends it. Returns how many
    // samples of silence were handed on since start() in place of missing mix.
    size_t stop();
    bool isRunning() const { return worker.joinable(); }

    // 0 until the first period arrives. Any thread.
    int getChannels() const { return channels.load(std::memory_order_relaxed); }
    int getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    // The frames handed on so far, silence in place of missing mix included.
    uint64_t getFramesHeard() const { return framesHeard.load(std::memory_order_relaxed); }

    void onMix(const int16_t* samples, int frames, int channels, int sampleRate) override;

private:
    // `count` samples of mix were refused at `position` (samples the ring took before).
    struct Gap {
        uint64_t position = 0;
        uint64_t count = 0;
    };

    using Clock = std::chrono::steady_clock;

    void holdStalledTime(Clock::time_point now);
    // `count` samples of silence follow what the ring took (the audio thread's).
    void addToGap(uint64_t count);
    void drain();
    void closeGap();
    // Hands on `n` samples read at `consumed`, with the silence of a gap that falls among them.
    void handOn(const int16_t* samples, size_t n, uint64_t& consumed, std::optional<Gap>& next);
    void handSilence(uint64_t count);

    SoundPlayer* player = nullptr;  // subscribed to; not owned
    Consumer consumer;
    GapHandler gapHandler;
    size_t ringSamples;
    size_t blockSamples;
    std::thread worker;
    std::atomic<bool> stopRequested{false};
    std::atomic<size_t> silenced{0};
    // Set by the first period of mix; ordered before its samples by the ring.
    std::atomic<int> channels{0};
    std::atomic<int> sampleRate{0};
    std::atomic<uint64_t> framesHeard{0};
    // Made by the first start(): a program that never records or writes its mix holds no ring.
    std::unique_ptr<AudioRing<int16_t>> ring;
    // The audio thread's: what the ring took so far, the gap being dropped now, and the
    // last period's arrival and length.
    uint64_t written = 0;
    Gap openGap;
    Clock::time_point startedAt;
    Clock::time_point lastMixAt;
    int lastMixFrames = 0;
    AudioRing<Gap> gaps{64};
};

}  // namespace stage

#include "stage/platform/MixStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "stage/platform/SoundPlayer.h"

namespace stage {

namespace {
// An empty ring is looked at again this much later: a period is a few milliseconds.
constexpr std::chrono::milliseconds kIdleWait{5};
constexpr std::chrono::milliseconds kRoomWait{1};
// A sound device calls for the next period one period after the last; its largest
// periods (8192 frames) last under 0.2 s, and an audio thread's scheduling jitter, even
// on a loaded machine, is some milliseconds. Half a second later than that is a stall.
constexpr double kStallSeconds = 0.5;

double secondsOf(std::chrono::steady_clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }
}  // namespace

MixStream::MixStream(size_t givenRingSamples, size_t givenBlockSamples)
    : ringSamples(givenRingSamples), blockSamples(givenBlockSamples) {}

MixStream::~MixStream() { stop(); }

void MixStream::start(SoundPlayer& subscribed, Consumer consume, GapHandler onGap) {
    stop();
    consumer = std::move(consume);
    gapHandler = std::move(onGap);
    written = 0;
    openGap = {};
    for (Gap stale; gaps.pop(stale);) {}
    channels.store(0);
    sampleRate.store(0);
    framesHeard.store(0);
    startedAt = Clock::now();
    lastMixFrames = 0;
    if (!ring) ring = std::make_unique<AudioRing<int16_t>>(ringSamples);
    silenced.store(0);
    stopRequested.store(false);
    worker = std::thread([this] { drain(); });
    player = &subscribed;
    player->addMixTap(this);
}

size_t MixStream::stop() {
    if (!isRunning()) return 0;
    player->removeMixTap(this);
    // No mix comes any more: this thread stands in for the audio thread. A take stopped
    // as the process resumes, before the device's next period, keeps the stall too.
    if (player->losesStalledTime()) holdStalledTime(Clock::now());
    closeGap();
    stopRequested.store(true, std::memory_order_release);
    worker.join();
    return silenced.load();
}

// The mix runs behind the wall clock by the time the device went on without it. Never
// more is held than the hole beyond the last period, nor than the mix is behind the
// wall clock since the start: a device that ran ahead on its buffer owes nothing.
void MixStream::holdStalledTime(Clock::time_point now) {
    const int rate = sampleRate.load(std::memory_order_relaxed);
    if (lastMixFrames == 0 || rate == 0) return;
    const double late = secondsOf(now - lastMixAt) - double(lastMixFrames) / rate;
    const double behind = secondsOf(now - startedAt) - double(framesHeard.load(std::memory_order_relaxed)) / rate;
    const double missing = std::min(late, behind);
    if (missing < kStallSeconds) return;
    const auto frames = static_cast<uint64_t>(std::llround(missing * rate));
    addToGap(frames * static_cast<uint64_t>(channels.load(std::memory_order_relaxed)));
    framesHeard.fetch_add(frames, std::memory_order_relaxed);
}

void MixStream::addToGap(uint64_t count) {
    if (openGap.count == 0) openGap.position = written;
    openGap.count += count;
    silenced.fetch_add(static_cast<size_t>(count), std::memory_order_relaxed);
}

void MixStream::onMix(const int16_t* samples, int frames, int frameChannels, int rate) {
    if (channels.load(std::memory_order_relaxed) == 0) {
        sampleRate.store(rate, std::memory_order_relaxed);
        channels.store(frameChannels, std::memory_order_relaxed);
    }
    const Clock::time_point now = Clock::now();
    if (player->losesStalledTime()) holdStalledTime(now);
    lastMixAt = now;
    lastMixFrames = frames;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(frameChannels);
    // Offline the mix comes as fast as the caller makes it, faster than a busy machine
    // may encode: the caller waits, where a dropped period would shorten the file.
    while (player->isOffline() && count <= ring->getCapacity() && ring->getCapacity() - ring->getAvailable() < count)
        std::this_thread::sleep_for(kRoomWait);
    // Once dropping, the mix goes on being dropped until the worker has caught up half
    // the ring, so a stall leaves one gap rather than many.
    if (openGap.count > 0 && ring->getAvailable() <= ring->getCapacity() / 2) closeGap();
    if (openGap.count == 0 && ring->write(samples, count)) {
        written += count;
    } else {
        addToGap(count);
    }
    framesHeard.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

// A gap the worker cannot hear of yet (its queue full) grows on until it can.
void MixStream::closeGap() {
    if (openGap.count > 0 && gaps.push(openGap)) openGap = {};
}

void MixStream::handSilence(uint64_t count) {
    if (gapHandler) gapHandler(static_cast<size_t>(count));
    const std::vector<int16_t> silence(blockSamples, 0);
    for (uint64_t left = count; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, blockSamples));
        consumer(silence.data(), n);
        left -= n;
    }
}

void MixStream::handOn(const int16_t* samples, size_t n, uint64_t& consumed, std::optional<Gap>& next) {
    while (n > 0) {
        if (!next) {
            Gap gap;
            if (gaps.pop(gap)) next = gap;
        }
        const uint64_t before = next ? next->position - consumed : n;
        const size_t now = static_cast<size_t>(std::min<uint64_t>(before, n));
        if (now > 0) consumer(samples, now);
        samples += now;
        n -= now;
        consumed += now;
        if (next && consumed == next->position) {
            handSilence(next->count);
            next.reset();
        }
    }
}

void MixStream::drain() {
    std::vector<int16_t> block(blockSamples);
    uint64_t consumed = 0;
    std::optional<Gap> next;
    for (;;) {
        bool stopping = stopRequested.load(std::memory_order_acquire);
        size_t n = ring->read(block.data(), block.size());
        if (n > 0) {
            handOn(block.data(), n, consumed, next);
        } else if (stopping) {
            // What is left ends the mix: the ring is empty.
            if (next) handSilence(next->count);
            for (Gap gap; gaps.pop(gap);) handSilence(gap.count);
            return;
        } else {
            std::this_thread::sleep_for(kIdleWait);
        }
    }
}

}  // namespace stage

#include "stage/platform/MixStream.h"

#include <chrono>
#include <vector>

#include "stage/platform/SoundPlayer.h"

namespace stage {

namespace {
// An empty ring is looked at again this much later: a period is a few milliseconds.
constexpr std::chrono::milliseconds kIdleWait{5};
constexpr std::chrono::milliseconds kRoomWait{1};
}  // namespace

MixStream::MixStream(size_t givenRingSamples, size_t givenBlockSamples)
    : ringSamples(givenRingSamples), blockSamples(givenBlockSamples) {}

MixStream::~MixStream() { stop(); }

void MixStream::start(SoundPlayer& subscribed, Consumer consume) {
    stop();
    consumer = std::move(consume);
    channels.store(0);
    sampleRate.store(0);
    framesHeard.store(0);
    if (!ring) ring = std::make_unique<AudioRing<int16_t>>(ringSamples);
    droppedAtStart = ring->getDropped();
    stopRequested.store(false);
    worker = std::thread([this] { drain(); });
    player = &subscribed;
    player->addMixTap(this);
}

size_t MixStream::stop() {
    if (!isRunning()) return 0;
    player->removeMixTap(this);
    stopRequested.store(true, std::memory_order_release);
    worker.join();
    return ring->getDropped() - droppedAtStart;
}

void MixStream::onMix(const int16_t* samples, int frames, int frameChannels, int rate) {
    if (channels.load(std::memory_order_relaxed) == 0) {
        sampleRate.store(rate, std::memory_order_relaxed);
        channels.store(frameChannels, std::memory_order_relaxed);
    }
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(frameChannels);
    // Offline the mix comes as fast as the caller makes it, faster than a busy machine
    // may encode: the caller waits, where a dropped period would shorten the file.
    while (player->isOffline() && count <= ring->getCapacity() && ring->getCapacity() - ring->getAvailable() < count)
        std::this_thread::sleep_for(kRoomWait);
    ring->write(samples, count);
    framesHeard.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void MixStream::drain() {
    std::vector<int16_t> block(blockSamples);
    for (;;) {
        bool stopping = stopRequested.load(std::memory_order_acquire);
        size_t n = ring->read(block.data(), block.size());
        if (n > 0) {
            consumer(block.data(), n);
        } else if (stopping) {
            return;
        } else {
            std::this_thread::sleep_for(kIdleWait);
        }
    }
}

}  // namespace stage

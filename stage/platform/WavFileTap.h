#pragma once
// Writes the final mix of the installed sound player to a WAV file (16-bit PCM).
// The audio thread only copies each period into a ring; a writer thread puts it on
// disk, and stop() completes the header. A failed write is logged and ends the
// writing, keeping what reached the file.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "stage/platform/AudioRing.h"
#include "stage/platform/MixTap.h"

namespace stage {

class SoundPlayer;

class WavFileTap : public MixTap {
public:
    WavFileTap();
    ~WavFileTap() override;
    WavFileTap(const WavFileTap&) = delete;
    WavFileTap& operator=(const WavFileTap&) = delete;

    // Creates (or replaces) the file and subscribes to SoundPlayer::getInstance().
    // False, logged, when the file cannot be created or a file is already being written.
    bool start(const std::string& path);
    // Unsubscribes, writes what is still buffered and completes the file. False when
    // the file does not hold the whole mix (a failed write, logged); true when nothing
    // was being written.
    bool stop();
    bool isWriting() const { return writer.joinable(); }

    void onMix(const int16_t* samples, int frames, int channels, int sampleRate) override;

private:
    void writerLoop();
    void writeSamples(const int16_t* samples, size_t count);
    bool completeHeader();

    std::string path;
    int fd = -1;
    SoundPlayer* player = nullptr;  // the player subscribed to; not owned
    std::thread writer;
    std::atomic<bool> stopRequested{false};
    bool writeFailed = false;      // writer thread, then stop()
    uint64_t dataBytes = 0;        // writer thread, then stop()
    size_t droppedAtStart = 0;
    // Set by the first period of mix; ordered before its samples by the ring.
    std::atomic<int> channels{0};
    std::atomic<int> sampleRate{0};
    AudioRing<int16_t> ring;
};

}  // namespace stage

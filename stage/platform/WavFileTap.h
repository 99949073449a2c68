#pragma once
// Writes the final mix of the installed sound player to a WAV file (16-bit PCM).
// The mix reaches the file through a MixStream, whose worker puts it on disk, and
// stop() completes the header. A failed write is logged and ends the
// writing, keeping what reached the file.
#include <cstdint>
#include <string>

#include "stage/platform/MixStream.h"

namespace stage {

class WavFileTap {
public:
    WavFileTap();
    ~WavFileTap();
    WavFileTap(const WavFileTap&) = delete;
    WavFileTap& operator=(const WavFileTap&) = delete;

    // Creates (or replaces) the file and subscribes to SoundPlayer::getInstance().
    // False, logged, when the file cannot be created or a file is already being written.
    bool start(const std::string& path);
    // Unsubscribes, writes what is still buffered and completes the file. False when
    // the file does not hold the whole mix (a failed write, logged); true when nothing
    // was being written.
    bool stop();
    bool isWriting() const { return stream.isRunning(); }

private:
    void writeSamples(const int16_t* samples, size_t count);
    bool completeHeader();

    std::string path;
    int fd = -1;
    bool writeFailed = false;  // the stream's worker, then stop()
    uint64_t dataBytes = 0;    // the stream's worker, then stop()
    MixStream stream;
};

}  // namespace stage

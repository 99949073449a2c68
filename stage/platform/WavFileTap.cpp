/*
 * Writes 16-bit samples to disk behind a 44-byte header that goes out twice: first as a
 * placeholder, then over itself once the length and format are known. start() opens the file and
 * clears the counters before the stream runs, the stream's callback appends blocks, and stop()
 * ends the stream before it reads the counters and rewrites the header. That order lets fd,
 * dataBytes and writeFailed pass between threads without a lock.
 */
#include "stage/platform/WavFileTap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/SystemError.h"

namespace stage {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV data is written as it lies in memory");

constexpr size_t kRingSamples = 4 * 48000 * 2;  // four seconds of stereo at 48 kHz
constexpr size_t kBlockSamples = 16384;
constexpr size_t kHeaderBytes = 44;

// Least significant byte first, as WAV wants: 48000 (0xBB80) in four bytes becomes 80 BB 00 00.
void putLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, kHeaderBytes> wavHeader(int channels, int sampleRate, uint64_t dataBytes) {
    std::array<uint8_t, kHeaderBytes> h{};
    // The RIFF size counts all that follows its own 8 bytes: the other 36 of the header plus the
    // data. Capping the data at UINT32_MAX - 36 keeps that sum from wrapping in 32 bits.
    auto data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, UINT32_MAX - 36));
    std::memcpy(&h[0], "RIFF", 4);
    putLe(&h[4], 36 + data, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLe(&h[16], 16, 4);
    putLe(&h[20], 1, 2);  // PCM
    putLe(&h[22], static_cast<uint32_t>(channels), 2);
    putLe(&h[24], static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    putLe(&h[28], static_cast<uint32_t>(sampleRate * channels * 2), 4);
    putLe(&h[32], static_cast<uint32_t>(channels * 2), 2);
    putLe(&h[34], 16, 2);
    std::memcpy(&h[36], "data", 4);
    putLe(&h[40], data, 4);
    return h;
}

// write() may take only part of the data or be interrupted by a signal, so the loop goes on from
// where it got to. A result of 0 counts as failure, or the loop could spin forever.
bool writeAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

WavFileTap::WavFileTap() : stream(kRingSamples, kBlockSamples) {}

WavFileTap::~WavFileTap() { stop(); }

bool WavFileTap::start(const std::string& file) {
    if (isWriting()) {
        logWarning("Already writing the mix to %s", path.c_str());
        return false;
    }
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("Cannot create WAV file %s: %s", file.c_str(), describeSystemError(errno).c_str());
        return false;
    }
    path = file;
    writeFailed = false;
    dataBytes = 0;
    // A placeholder until stop() knows the format and the length.
    auto header = wavHeader(2, 48000, 0);
    if (!writeAll(fd, header.data(), header.size())) {
        logWarning("Cannot write WAV file %s: %s", path.c_str(), describeSystemError(errno).c_str());
        // start() still succeeds: the stream runs, writeSamples() discards what it gets, and
        // stop() returns false.
        writeFailed = true;
    }
    stream.start(SoundPlayer::getInstance(),
                 [this](const int16_t* samples, size_t count) { writeSamples(samples, count); });
    return true;
}

bool WavFileTap::stop() {
    if (!isWriting()) return true;
    size_t dropped = stream.stop();
    // completeHeader() stands first so that a failed write cannot skip it: the header then still
    // gives the length of the blocks that were written.
    bool complete = completeHeader() && !writeFailed;
    // close() can report a write error that surfaced late. It runs whatever `complete` says, so
    // the descriptor is released either way.
    if (::close(fd) != 0 && complete) {
        logWarning("Cannot write WAV file %s: %s", path.c_str(), describeSystemError(errno).c_str());
        complete = false;
    }
    fd = -1;
    if (dropped > 0) logWarning("WAV file %s misses %zu samples: the writer fell behind", path.c_str(), dropped);
    return complete && dropped == 0;
}

void WavFileTap::writeSamples(const int16_t* samples, size_t count) {
    if (writeFailed) return;  // keep draining so the ring never backs up
    size_t bytes = count * sizeof(int16_t);
    if (!writeAll(fd, samples, bytes)) {
        logWarning("Cannot write WAV file %s: %s; writing stops", path.c_str(), describeSystemError(errno).c_str());
        writeFailed = true;
        return;
    }
    dataBytes += bytes;
}

bool WavFileTap::completeHeader() {
    int frameChannels = stream.getChannels();
    int rate = stream.getSampleRate();
    // A channel count or rate of 0 falls back to the placeholder's stereo at 48 kHz.
    auto header = wavHeader(frameChannels ? frameChannels : 2, rate ? rate : 48000, dataBytes);
    if (::pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size())) return true;
    logWarning("Cannot complete the header of WAV file %s: %s", path.c_str(), describeSystemError(errno).c_str());
    return false;
}

}  // namespace stage

/*
 * Decodes an MP3 file through libmpg123: open() fixes the output format and proves that a first
 * frame exists, then read() pulls samples until the decoder reports anything but progress.
 */
#include "stage/platform/Mp3Stream.h"

#include <mpg123.h>

namespace stage {

namespace {

constexpr int kChannels = 2;
constexpr size_t kFrameBytes = sizeof(int16_t) * kChannels;

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path, int sampleRate, std::string& why, bool resample) {
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (!decoder) {
        why = mpg123_plain_strerror(error);
        return nullptr;
    }
    // The stream owns the decoder from here, so each early return below closes and deletes it.
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream(decoder));
    mpg123_param(decoder, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET | (resample ? 0 : MPG123_GAPLESS), 0);
    if (resample) mpg123_param(decoder, MPG123_FORCE_RATE, sampleRate, 0);
    // Clearing the accepted formats first leaves only the one added next; without a forced rate, a
    // file at another rate then fails at mpg123_getformat().
    mpg123_format_none(decoder);
    mpg123_format(decoder, sampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(decoder, path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(decoder);
        return nullptr;
    }
    // The first frame is looked for now: a file that holds none is no recording.
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) {
        why = resample ? "not an MP3 file" : "not an MP3 file at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    return stream;
}

Mp3Stream::~Mp3Stream() {
    mpg123_close(decoder);
    mpg123_delete(decoder);
}

size_t Mp3Stream::read(int16_t* out, size_t frames) {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t filled = 0;
    while (!finished.load(std::memory_order_relaxed) && filled < frames * kFrameBytes) {
        size_t done = 0;
        const int result = mpg123_read(decoder, bytes + filled, frames * kFrameBytes - filled, &done);
        // Counted before the result is judged, since the last call may deliver bytes along with
        // the end. Errors end the music too; a format notice does not.
        filled += done;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) finished.store(true);
    }
    // Asked for 256 frames (1024 bytes), a stream ending after 400 bytes returns 100.
    return filled / kFrameBytes;
}

}  // namespace stage

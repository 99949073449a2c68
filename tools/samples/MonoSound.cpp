/*
 * Decodes an MP3 file through libmpg123 and averages its channels into one. The accepted output
 * formats are set before the file is opened; the read loop then learns the actual rate and channel
 * count from the decoder and stores frames until it reports the end. The handle is owned by a
 * unique_ptr, so every early return frees it.
 */
#include "tools/samples/MonoSound.h"

#include <mpg123.h>

#include <memory>

namespace {

using Mpg123Handle = std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)>;

void closeHandle(mpg123_handle* handle) {
    mpg123_close(handle);
    mpg123_delete(handle);
}

}  // namespace

std::optional<MonoSound> MonoSound::decodeMp3(const std::string& path, std::string& problem) {
    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error), closeHandle);
    if (!handle) {
        problem = mpg123_plain_strerror(error);
        return std::nullopt;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Float output: the measurements should not carry a second rounding to 16 bits.
    mpg123_format_none(handle.get());
    // Only float encodings are offered, which is what lets the read loop treat the buffer as
    // floats.
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        problem = mpg123_strerror(handle.get());
        return std::nullopt;
    }
    MonoSound sound;
    int channels = 1;
    std::vector<float> buffer(1 << 14);
    for (;;) {
        size_t bytes = 0;
        int rc = mpg123_read(handle.get(), buffer.data(), buffer.size() * sizeof(float), &bytes);
        // The decoder announces the format before the first samples, so the channel count is right
        // by the time frames are split.
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            sound.sampleRate = int(rate);
        }
        const size_t values = bytes / sizeof(float);
        // Values are interleaved, and the bound admits whole frames only.
        for (size_t i = 0; i + size_t(channels) <= values; i += size_t(channels)) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += buffer[i + size_t(c)];
            sound.samples.push_back(sum / float(channels));
        }
        // Checked after the samples are stored, so any that arrive together with the end are kept.
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            problem = mpg123_strerror(handle.get());
            return std::nullopt;
        }
    }
    if (sound.sampleRate <= 0 || sound.samples.empty()) {
        problem = "no audio frames";
        return std::nullopt;
    }
    return sound;
}

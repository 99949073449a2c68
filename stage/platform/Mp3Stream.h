#pragma once
// A piece of music decoded as it is played, a block at a time, never whole: playing an
// hour's recording costs the decoder's state, not the hour's samples. It comes out as
// signed 16-bit stereo at the rate asked for, whatever the file's. Files that are not
// MP3 are refused when opened.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace stage {

class Mp3Stream {
public:
    // Null, with why in `why`, when the file cannot be opened or holds no MP3 sound. A
    // file at another rate is resampled, unless `resample` is false: then such a file is
    // refused, and the encoder's delay and padding are cut off, to the first sample.
    static std::unique_ptr<Mp3Stream> open(const std::string& path, int sampleRate, std::string& why,
                                           bool resample = true);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Up to `frames` stereo frames into `out`; fewer once the music ends. One thread reads.
    size_t read(int16_t* out, size_t frames);
    // Any thread: the music's end is there to be seen, e.g. to say that playback ended.
    bool isFinished() const { return finished.load(); }

private:
    explicit Mp3Stream(mpg123_handle_struct* handle) : decoder(handle) {}

    mpg123_handle_struct* decoder;  // owned
    std::atomic<bool> finished{false};
};

}  // namespace stage

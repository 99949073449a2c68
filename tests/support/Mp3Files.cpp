/*
 * Makes MP3 files with LAME and measures MP3 files with mpg123. The writer encodes a generated
 * tone in one call, flushes the encoder, and finally puts the info header in place if one was
 * asked for. The decoder reads a file to its end as 16-bit samples, counting frames and summing
 * squares, from which it derives length and loudness. Failures are reported through the return
 * value or the result's fields.
 */
#include "tests/support/Mp3Files.h"

#include <lame/lame.h>
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <numbers>

bool writeMp3(const std::string& path, const Mp3Encoding& e) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, e.sampleRate);
    lame_set_num_channels(lame, e.channels);
    lame_set_mode(lame, e.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, e.infoHeader ? 1 : 0);
    lame_set_quality(lame, 7);
    if (e.vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, 4.0f);
    } else {
        lame_set_brate(lame, 128);
    }
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // A frame here is one sample per channel: 0.5 s at 44100 Hz gives 22050 frames, or 44100
    // stored values in stereo.
    int frames = static_cast<int>(e.seconds * e.sampleRate);
    const auto channels = static_cast<size_t>(e.channels);
    std::vector<short> pcm(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // A tone that swells and fades keeps a VBR encoder changing its bitrate.
        double envelope = 0.2 + 0.8 * std::fabs(std::sin(i * std::numbers::pi / e.sampleRate));
        // The envelope moves between 0.2 and 1 once a second, so the tone's amplitude ranges from
        // 2400 to 12000, well within a short.
        auto s = static_cast<short>(12000 * envelope * std::sin(2 * std::numbers::pi * 440.0 * i / e.sampleRate));
        for (size_t c = 0; c < channels; ++c) pcm[static_cast<size_t>(i) * channels + c] = s;
    }
    // LAME's documented worst case for one encode call, 1.25 bytes a frame plus 7200: 62325 bytes
    // for 44100 frames.
    std::vector<unsigned char> out(static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n = e.channels == 2
                ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, out.data(), static_cast<int>(out.size()))
                : lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, out.data(), static_cast<int>(out.size()));
    int tail = n >= 0 ? lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n) : -1;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && n >= 0 && tail >= 0 &&
              std::fwrite(out.data(), 1, static_cast<size_t>(n + tail), f) == static_cast<size_t>(n + tail);
    // LAME reserves the first frame of the stream for this header, whose totals are known only
    // after the flush, so it is written over the start of the file at the end.
    if (ok && e.infoHeader) {
        unsigned char tag[2880];
        size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof tag);
        ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(tag, 1, tagBytes, f) == tagBytes;
    }
    // Closing flushes buffered data, so a failure here means the file may be incomplete.
    if (f && std::fclose(f) != 0) ok = false;
    lame_close(lame);
    return ok;
}

DecodedMp3 decodeMp3(const std::string& path) {
    DecodedMp3 result;
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return result;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        mpg123_delete(mh);
        return result;
    }
    // Clearing the accepted formats and then allowing only signed 16-bit output is what lets the
    // loop below read the bytes as int16_t.
    mpg123_format_none(mh);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    result.opened = true;
    long rate = 0;
    int channels = 0, encoding = 0;
    uint64_t frames = 0;
    double sumSquares = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        int rc = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // The format is announced by this return code before its samples are counted, so rate and
        // channels are fetched first.
        if (rc == MPG123_NEW_FORMAT) {
            mpg123_getformat(mh, &rate, &channels, &encoding);
        }
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        for (size_t i = 0; i < done / 2; ++i) sumSquares += double(samples[i]) * samples[i];
        // Bytes become samples and then frames: 4608 bytes are 2304 samples, or 1152 stereo
        // frames.
        if (channels > 0) frames += done / 2 / static_cast<size_t>(channels);
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            // Data decoded before the error stays in the totals, so length and loudness still
            // describe the part that could be read.
            result.clean = false;
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    if (rate > 0 && channels > 0 && frames > 0) {
        result.seconds = static_cast<double>(frames) / static_cast<double>(rate);
        // Averages over the samples of all channels and divides by 16-bit full scale, so a steady
        // level of 16384 gives 0.5.
        result.rms = std::sqrt(sumSquares / (static_cast<double>(frames) * channels)) / 32768.0;
    }
    return result;
}

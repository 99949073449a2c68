#pragma once
// The four bytes that open an MPEG audio layer III frame, decoded: enough to step from
// frame to frame without decoding any audio.
#include <cstddef>
#include <cstdint>
#include <optional>

struct Mp3FrameHeader {
    int versionBits = 0;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    int sampleRate = 0;
    int samples = 0;   // per channel, in this frame
    size_t bytes = 0;  // the whole frame, header included
    bool mono = false;

    // Nothing when the bytes (at least four) do not start a layer III frame.
    static std::optional<Mp3FrameHeader> parse(const uint8_t* bytes);

    // Frames of one stream share version and sample rate; the bitrate may change.
    bool isSameStreamAs(const Mp3FrameHeader& other) const;
    // The side information between the header and the frame's data, where the
    // Xing/Info header of a first frame sits.
    size_t getSideInfoBytes() const;
};

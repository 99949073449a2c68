/*
 * Unpacks the header's bit fields and derives the frame's length from them, which callers add to
 * their offset to reach the next header.
 */
#include "host/desktop/media/Mp3FrameHeader.h"

std::optional<Mp3FrameHeader> Mp3FrameHeader::parse(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    int versionBits = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    // Reserved values and other layers are refused, as is bitrate index 0 (free format), which
    // gives no rate to compute a length from.
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kbpsMpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kbpsMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int rates[] = {44100, 48000, 32000};
    bool mpeg1 = versionBits == 3;
    Mp3FrameHeader h;
    h.versionBits = versionBits;
    h.sampleRate = rates[rateIndex] >> (mpeg1 ? 0 : versionBits == 2 ? 1 : 2);
    h.samples = mpeg1 ? 1152 : 576;
    int kbps = mpeg1 ? kbpsMpeg1[bitrateIndex] : kbpsMpeg2[bitrateIndex];
    // The division rounds down before the padding byte is added: MPEG-1 at 128 kbps and 44100 Hz
    // gives 144 * 128000 / 44100 = 417 bytes, or 418 padded.
    h.bytes = static_cast<size_t>(h.samples / 8 * kbps * 1000 / h.sampleRate) + ((p[2] >> 1) & 1U);
    h.mono = (p[3] >> 6) == 3;
    return h;
}

bool Mp3FrameHeader::isSameStreamAs(const Mp3FrameHeader& other) const {
    return versionBits == other.versionBits && sampleRate == other.sampleRate;
}

size_t Mp3FrameHeader::getSideInfoBytes() const {
    if (versionBits == 3) return mono ? 17 : 32;
    return mono ? 9 : 17;
}

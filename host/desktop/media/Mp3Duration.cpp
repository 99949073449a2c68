#include "host/desktop/media/Mp3Duration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "host/desktop/media/Mp3FrameHeader.h"

namespace {

// The first frame must lie this close to the start (after any ID3v2 tag).
constexpr size_t kHeadBytes = 64 * 1024;
// Where a recording's first frame and its Info header lie: the list asks for the length
// of every recording at each opening, so the common file costs one small read.
constexpr size_t kFirstReadBytes = 4 * 1024;
// Frames that must follow a candidate first frame before random bytes are believed
// to be an MP3 stream.
constexpr int kConfirmFrames = 3;

// Counts taken from a Xing/Info or VBRI header; 0 where the header leaves one out.
struct StreamTag {
    uint32_t frames = 0;
    uint32_t bytes = 0;
    int delay = 0;  // encoder delay and end padding, in samples (LAME's extension)
    int padding = 0;
};

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::optional<Mp3FrameHeader> frameAt(const std::vector<uint8_t>& data, size_t offset) {
    if (offset + 4 > data.size()) return std::nullopt;
    return Mp3FrameHeader::parse(&data[offset]);
}

// A frame counts as the start of a stream when the next few frames follow it, or the
// data ends cleanly after it.
bool isConfirmed(const std::vector<uint8_t>& data, size_t offset, const Mp3FrameHeader& first, bool wholeFile) {
    size_t at = offset + first.bytes;
    for (int i = 0; i < kConfirmFrames; ++i) {
        if (at + 4 > data.size()) return !wholeFile || at == data.size();
        auto next = frameAt(data, at);
        if (!next || !next->isSameStreamAs(first)) return false;
        at += next->bytes;
    }
    return true;
}

std::optional<StreamTag> parseXing(const uint8_t* p, const uint8_t* end) {
    if (end - p < 8 || (std::memcmp(p, "Xing", 4) != 0 && std::memcmp(p, "Info", 4) != 0)) return std::nullopt;
    uint32_t flags = be32(p + 4);
    const uint8_t* field = p + 8;
    size_t fieldBytes =
        ((flags & 1) ? 4U : 0U) + ((flags & 2) ? 4U : 0U) + ((flags & 4) ? 100U : 0U) + ((flags & 8) ? 4U : 0U);
    if (end - field < static_cast<std::ptrdiff_t>(fieldBytes)) return std::nullopt;
    StreamTag tag;
    if (flags & 1) tag.frames = be32(field), field += 4;
    if (flags & 2) tag.bytes = be32(field), field += 4;
    if (flags & 4) field += 100;
    if (flags & 8) field += 4;
    if (end - field >= 24 && std::memcmp(field, "LAME", 4) == 0) {
        tag.delay = (field[21] << 4) | (field[22] >> 4);
        tag.padding = ((field[22] & 0x0F) << 8) | field[23];
    }
    return tag;
}

std::optional<StreamTag> parseVbri(const uint8_t* p, const uint8_t* end) {
    if (end - p < 18 || std::memcmp(p, "VBRI", 4) != 0) return std::nullopt;
    StreamTag tag;
    tag.bytes = be32(p + 10);
    tag.frames = be32(p + 14);
    return tag;
}

std::optional<StreamTag> streamTagOf(const std::vector<uint8_t>& data, size_t offset, const Mp3FrameHeader& frame) {
    const uint8_t* start = &data[offset];
    const uint8_t* end = start + std::min(frame.bytes, data.size() - offset);
    if (auto xing = parseXing(start + 4 + frame.getSideInfoBytes(), end)) return xing;
    return parseVbri(start + 4 + 32, end);
}

class Mp3File {
public:
    explicit Mp3File(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size = static_cast<size_t>(info.st_size);
    }
    ~Mp3File() {
        if (fd >= 0) ::close(fd);
    }
    Mp3File(const Mp3File&) = delete;
    Mp3File& operator=(const Mp3File&) = delete;

    size_t getSize() const { return size; }

    std::vector<uint8_t> read(size_t offset, size_t count) const {
        if (offset >= size) return {};
        std::vector<uint8_t> data(std::min(count, size - offset));
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        data.resize(done);
        return data;
    }

private:
    int fd;
    size_t size = 0;
};

// Where the audio starts: past every ID3v2 tag, or past the end for a cut-off tag.
size_t audioStart(const Mp3File& file) {
    size_t offset = 0;
    for (;;) {
        std::vector<uint8_t> h = file.read(offset, 10);
        if (h.size() < 10 || std::memcmp(h.data(), "ID3", 3) != 0) return offset;
        size_t tagBytes = (size_t{h[6]} << 21) | (size_t{h[7]} << 14) | (size_t{h[8]} << 7) | h[9];
        offset += 10 + tagBytes + ((h[5] & 0x10) ? 10 : 0);
    }
}

std::optional<size_t> findFirstFrame(const std::vector<uint8_t>& head, bool wholeFile) {
    for (size_t i = 0; i + 4 <= head.size(); ++i) {
        auto frame = frameAt(head, i);
        if (frame && (streamTagOf(head, i, *frame) || isConfirmed(head, i, *frame, wholeFile))) return i;
    }
    return std::nullopt;
}

double walkFrames(const std::vector<uint8_t>& stream, int delay) {
    auto first = frameAt(stream, 0);
    if (!first) return 0.0;  // the file changed or could not be read after its head
    uint64_t samples = 0;
    size_t at = streamTagOf(stream, 0, *first) ? first->bytes : 0;
    while (auto frame = frameAt(stream, at)) {
        if (!frame->isSameStreamAs(*first) || at + frame->bytes > stream.size()) break;
        samples += static_cast<uint64_t>(frame->samples);
        at += frame->bytes;
    }
    if (samples <= static_cast<uint64_t>(delay)) return 0.0;
    return static_cast<double>(samples - static_cast<uint64_t>(delay)) / first->sampleRate;
}

}  // namespace

double Mp3Duration::secondsOf(const std::string& path) {
    Mp3File file(path);
    size_t start = audioStart(file);
    std::vector<uint8_t> head = file.read(start, kFirstReadBytes);
    bool headIsWholeFile = start + head.size() >= file.getSize();
    auto firstOffset = findFirstFrame(head, headIsWholeFile);
    if (!firstOffset && !headIsWholeFile) {
        head = file.read(start, kHeadBytes);
        headIsWholeFile = start + head.size() >= file.getSize();
        firstOffset = findFirstFrame(head, headIsWholeFile);
    }
    if (!firstOffset) return 0.0;
    size_t streamStart = start + *firstOffset;
    size_t streamBytes = file.getSize() - streamStart;
    Mp3FrameHeader frame = *frameAt(head, *firstOffset);
    auto tag = streamTagOf(head, *firstOffset, frame);
    // A header that promises more bytes than the file holds belongs to a cut-off file.
    if (tag && tag->frames > 0 && tag->bytes <= streamBytes) {
        int64_t samples = int64_t{tag->frames} * frame.samples - tag->delay - tag->padding;
        return samples > 0 ? static_cast<double>(samples) / frame.sampleRate : 0.0;
    }
    return walkFrames(file.read(streamStart, streamBytes), tag ? tag->delay : 0);
}

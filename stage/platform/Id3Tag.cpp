/*
 * Builds a tag of fixed length from three text frames and rewrites it in place. make() writes the
 * date and the program first, so the space left for the title is known, and fills the rest with
 * zeros. retitle() reads those two back from the file and calls make() again with the new title.
 */
#include "stage/platform/Id3Tag.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace stage {

namespace {

constexpr size_t kHeaderBytes = 10;
constexpr size_t kFrameHeaderBytes = 10;
constexpr char kUtf8 = 3;

// Seven bits a byte, as every ID3v2.4 size.
void putSyncSafe(std::string& out, size_t value) {
    // The highest bits go first: the tag's own size, 1014, becomes 00 00 07 76, which is 7 * 128 +
    // 118.
    for (int shift = 21; shift >= 0; shift -= 7) out.push_back(static_cast<char>((value >> shift) & 0x7F));
}

size_t readSyncSafe(const std::string& bytes, size_t at) {
    size_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 7) | (static_cast<unsigned char>(bytes[at + i]) & 0x7F);
    return value;
}

void putTextFrame(std::string& out, const char* id, const std::string& text) {
    out += id;
    // The size counts the encoding byte but not the frame header: a text of 5 bytes has size 6 and
    // takes 16 bytes in all. The two zero bytes after it are the flags.
    putSyncSafe(out, text.size() + 1);
    out += std::string(2, '\0');
    out.push_back(kUtf8);
    out += text;
}

// Never inside a UTF-8 sequence.
std::string cutToCharacter(const std::string& text, size_t bytes) {
    // text[bytes] is the first byte left out; while it continues a character, the cut moves back.
    // "aé" is 61 C3 A9, so a cut at 2 moves to 1 and leaves "a".
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// The text of frame `id` in a tag make() wrote; nullopt when it holds none.
std::optional<std::string> textFrame(const std::string& tag, const char* id) {
    // A zero byte where a frame id would start is the padding, which ends the search.
    for (size_t at = kHeaderBytes; at + kFrameHeaderBytes <= tag.size() && tag[at] != '\0';) {
        const size_t size = readSyncSafe(tag, at + 4);
        // A size of 0 has no encoding byte and would make size - 1 wrap around below.
        if (at + kFrameHeaderBytes + size > tag.size() || size == 0) return std::nullopt;
        if (tag.compare(at, 4, id) == 0 && tag[at + kFrameHeaderBytes] == kUtf8)
            return tag.substr(at + kFrameHeaderBytes + 1, size - 1);
        at += kFrameHeaderBytes + size;
    }
    return std::nullopt;
}

bool readExactly(int fd, std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        // 0 is the end of the file, so a file shorter than the tag fails.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string Id3Tag::make(const Fields& fields) {
    std::string frames;
    putTextFrame(frames, "TDRC", fields.date);
    putTextFrame(frames, "TSSE", fields.program);
    // The last 1 is the title's encoding byte. A date of 19 bytes and a program of 5 take 30 + 16,
    // which leaves 957. Both must be short enough to leave room, as the count is unsigned.
    const size_t room = kBytes - kHeaderBytes - frames.size() - kFrameHeaderBytes - 1;
    putTextFrame(frames, "TIT2", cutToCharacter(fields.title, room));
    std::string tag = "ID3";
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    tag += std::string("\x04\x00\x00", 3);  // version 2.4.0, no flags
    putSyncSafe(tag, kBytes - kHeaderBytes);
    return tag + frames + std::string(kBytes - kHeaderBytes - frames.size(), '\0');
}

bool Id3Tag::retitle(const std::string& path, const std::string& title) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    std::string tag(kBytes, '\0');
    // The stored size must match too: only then does the new tag cover exactly the old one and no
    // sound.
    bool done =
        readExactly(fd, tag) && tag.compare(0, 4, "ID3\x04") == 0 && readSyncSafe(tag, 6) == kBytes - kHeaderBytes;
    std::optional<std::string> date, program;
    if (done) {
        date = textFrame(tag, "TDRC");
        program = textFrame(tag, "TSSE");
    }
    done = done && date && program;
    if (done) {
        const std::string retitled = make({title, *date, *program});
        done = ::pwrite(fd, retitled.data(), retitled.size(), 0) == static_cast<ssize_t>(retitled.size());
    }
    ::close(fd);
    return done;
}

}  // namespace stage

/*
 * Compares the length Mp3Duration reads with what a full decode of the same file yields. Each test
 * encodes a short MP3 into its own scratch folder, reshapes the bytes in memory (tags added, the
 * end cut off, a header forged), writes them back and asks secondsOf for the length. Input that
 * holds no usable MP3 must give exactly 0.
 */
#include "host/desktop/media/Mp3Duration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/Mp3Files.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next line reads it. Existing content is replaced.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An ID3v2.3 tag of `bodyBytes` zero bytes; the size field may claim more than that.
std::vector<char> id3v2Tag(size_t bodyBytes, size_t claimedBytes) {
    // Ten header bytes come first: the letters, version 3, revision 0, no flags, then the size in
    // four bytes of 7 bits each, highest first. A size of 3000 becomes 0, 0, 23, 56, as 23 * 128 +
    // 56 = 3000. The size does not count the header itself.
    std::vector<char> tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<char>((claimedBytes >> shift) & 0x7F));
    tag.resize(tag.size() + bodyBytes);
    return tag;
}

struct AgreeCase {
    const char* name;
    Mp3Encoding encoding;
    size_t id3v2Bytes = 0;    // a tag put in front
    bool id3v1 = false;       // a tag put at the end
    double keepFraction = 1;  // the file cut off after this share of its bytes
};

class Mp3DurationTest : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(Mp3DurationTest, AgreesWithAFullDecode) {
    const AgreeCase cases[] = {
        {"cbr-info", {48000, 2, false, true, 3.0}},
        {"cbr-bare", {48000, 2, false, false, 3.0}},
        {"vbr-xing", {48000, 2, true, true, 4.0}},
        {"vbr-bare-mono-44k", {44100, 1, true, false, 2.5}},
        {"mpeg2-22k-mono", {22050, 1, false, true, 2.0}},
        {"mpeg25-8k-mono", {8000, 1, false, false, 2.0}},
        {"id3v2-in-front", {48000, 2, false, true, 2.0}, 3000},
        {"id3v1-at-end", {48000, 2, false, false, 2.0}, 0, true},
        // The header promises the whole length; the file holds only part of it.
        {"vbr-xing-cut-off", {48000, 2, true, true, 6.0}, 0, false, 0.5},
    };
    for (const AgreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / std::string(c.name) + ".mp3";
        ASSERT_TRUE(writeMp3(path, c.encoding));
        std::vector<char> bytes = readBytes(path);
        // The cut comes before the tags are added, so it shortens the encoded sound alone; a share
        // of 1 leaves the file whole.
        bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * c.keepFraction));
        if (c.id3v2Bytes) {
            std::vector<char> tag = id3v2Tag(c.id3v2Bytes, c.id3v2Bytes);
            bytes.insert(bytes.begin(), tag.begin(), tag.end());
        }
        if (c.id3v1) {
            // An ID3v1 tag is exactly 128 bytes, begins with TAG and has to be the last thing in
            // the file.
            std::vector<char> tag(128, 0);
            std::copy_n("TAG", 3, tag.begin());
            bytes.insert(bytes.end(), tag.begin(), tag.end());
        }
        writeBytes(path, bytes);
        DecodedMp3 decoded = decodeMp3(path);
        ASSERT_TRUE(decoded.opened);
        // Without this a decode of nearly nothing would agree with an answer of 0 within the
        // tolerance below.
        ASSERT_GT(decoded.seconds, 0.5);
        // At 48 kHz a frame lasts 24 ms, so about four frames of difference pass; at 8 kHz one
        // lasts 72 ms, so only one does.
        EXPECT_NEAR(Mp3Duration::secondsOf(path), decoded.seconds, 0.1);
    }
}

TEST_F(Mp3DurationTest, ReadsTheFrameCountOfAVbriHeader) {
    // A headerless stream whose first frame is turned into a VBRI frame claiming 1000
    // frames: only the header can give that length.
    std::string path = dir / "vbri.mp3";
    ASSERT_TRUE(writeMp3(path, {48000, 2, false, false, 1.0}));
    std::vector<char> bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 400u);
    // The first four bytes stay, as the frame header in them still gives the sample rate. The size
    // check above keeps the fill inside the buffer.
    std::fill(bytes.begin() + 4, bytes.begin() + 384, 0);
    auto be32 = [&](size_t at, uint32_t v) {
        for (unsigned i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // VBRI stands 32 bytes after the frame header, whatever the channels: 4 + 32 = 36. From there
    // the byte count lies at 10 and the frame count at 14, both big-endian, so 1000 is stored as
    // 00 00 03 E8.
    std::copy_n("VBRI", 4, bytes.begin() + 36);
    be32(36 + 10, static_cast<uint32_t>(bytes.size()));
    be32(36 + 14, 1000);
    writeBytes(path, bytes);
    // That makes 24 seconds at 1152 samples a frame, while the stream itself holds about one.
    EXPECT_DOUBLE_EQ(Mp3Duration::secondsOf(path), 1000 * 1152 / 48000.0);
}

TEST_F(Mp3DurationTest, IsZeroForWhatIsNotAnMp3) {
    std::string real = dir / "real.mp3";
    ASSERT_TRUE(writeMp3(real, {}));
    std::vector<char> realBytes = readBytes(real);
    std::vector<char> noise(64 * 1024);
    uint32_t state = 12345;
    // Unsigned overflow wraps, and the seed is fixed, so each run gets the same noise.
    for (char& b : noise) b = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    // The tag claims 1 MiB, yet the file ends after 310 bytes: header, 100 zeros and the first 200
    // bytes of a real MP3. Those bytes lie inside the claimed tag and must not be taken for sound.
    std::vector<char> hollowTag = id3v2Tag(100, 1 << 20);
    hollowTag.insert(hollowTag.end(), realBytes.begin(), realBytes.begin() + 200);

    const std::pair<const char*, std::vector<char>> cases[] = {
        {"empty.mp3", {}},
        {"text.mp3", std::vector<char>(1000, 'x')},
        {"noise.mp3", noise},
        {"first-100-bytes.mp3", std::vector<char>(realBytes.begin(), realBytes.begin() + 100)},
        {"tag-longer-than-file.mp3", hollowTag},
    };
    EXPECT_EQ(Mp3Duration::secondsOf(dir / "missing.mp3"), 0.0);
    EXPECT_EQ(Mp3Duration::secondsOf(dir.getPath()), 0.0);  // a folder
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(dir / name, bytes);
        EXPECT_EQ(Mp3Duration::secondsOf(dir / name), 0.0);
    }
}

}  // namespace

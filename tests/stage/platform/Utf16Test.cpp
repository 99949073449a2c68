/*
 * Tests two families of conversion between UTF-8 and UTF-16. The text functions replace whatever
 * is ill-formed with U+FFFD, so their output is well-formed but damaged input cannot be recovered.
 * The file name functions carry each undecodable byte across as a lone surrogate instead, so that
 * a name returns unchanged. Tables pin down exact results, while an exhaustive pass and seeded
 * random bytes check the general properties.
 */
#include "stage/platform/Utf16.h"

#include <gtest/gtest.h>

#include <random>

using stage::fileNameToUtf16;
using stage::utf16ToFileName;
using stage::utf16ToUtf8;
using stage::utf8ToUtf16;

namespace {

struct WellFormed {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellFormedTextConvertsBothWaysUnchanged) {
    const WellFormed cases[] = {
        {"empty", "", u""},
        {"ascii", "take 1.mp3", u"take 1.mp3"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"Chinese", "\xE5\xBD\x95\xE9\x9F\xB3", u"\u5F55\u97F3"},
        {"last of the BMP", "\xEF\xBF\xBF", u"\uFFFF"},
        {"emoji as a surrogate pair", "\xF0\x9F\x8E\xB9", u"\xD83C\xDFB9"},
        {"first and last supplementary", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\xD800\xDC00\xDBFF\xDFFF"},
    };
    for (const WellFormed& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.label;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.label;
        EXPECT_EQ(fileNameToUtf16(c.utf8), c.utf16) << c.label << " as a file name";
        EXPECT_EQ(utf16ToFileName(c.utf16), c.utf8) << c.label << " as a file name";
    }
}

TEST(Utf16, EveryScalarValueSurvivesARoundTrip) {
    std::u16string all;
    size_t expectedUtf8Bytes = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no scalar values, and a high one followed by a low one would merge into a
        // pair.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (cp < 0x10000) {
            all += static_cast<char16_t>(cp);
        } else {
            // For U+1F3B9 the offset is 0xF3B9: its upper ten bits, 0x3C, give 0xD83C and its
            // lower ten, 0x3B9, give 0xDFB9.
            all += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        expectedUtf8Bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    const std::string utf8 = utf16ToUtf8(all);
    EXPECT_EQ(utf8.size(), expectedUtf8Bytes);
    // Compared inside EXPECT_TRUE, so a failure does not print over two million code units.
    EXPECT_TRUE(utf8ToUtf16(utf8) == all);
}

struct IllFormed {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

// One U+FFFD per maximal ill-formed subpart, and nothing valid around it lost.
TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    // F0 9F 8E could still have become a character, so it counts as one subpart and gives one
    // U+FFFD. After E0 an 80 is never valid, so E0 80 AF gives three.
    const IllFormed cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"bytes that never occur", "\xFF\xFE\xC0\xC1", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "ok\xF0\x9F\x8E", u"ok\uFFFD"},
        {"cut off before ASCII", "\xF0\x9F\x8Ex", u"\uFFFDx"},
        {"cut off before a valid sequence", "\xE5\xBD\xE5\xBD\x95", u"\uFFFD\u5F55"},
        {"Latin-1 file name", "caf\xE9.mp3", u"caf\uFFFD.mp3"},
    };
    for (const IllFormed& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.label;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The literal before "a" is split because a hex escape takes in every hex digit that follows,
    // and \xBDa would be a single escape.
    const IllFormed cases[] = {
        {"high surrogate at the end", "a\xEF\xBF\xBD", u"a\xD83C"},
        {"low surrogate alone", "\xEF\xBF\xBDz", u"\xDFB9z"},
        {"high surrogate before a letter",
         "\xEF\xBF\xBD"
         "a",
         u"\xD83C"
         u"a"},
        {"pair in the wrong order", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDFB9\xD83C"},
        {"two highs then a low", "\xEF\xBF\xBD\xF0\x9F\x8E\xB9", u"\xD83C\xD83C\xDFB9"},
    };
    for (const IllFormed& c : cases) EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.label;
}

// File names keep their bytes: those that are not UTF-8 cross as lone surrogates and
// come back as they were.
TEST(Utf16, FileNamesSurviveTheRoundTripByteForByte) {
    EXPECT_EQ(fileNameToUtf16("caf\xE9.mp3"), u"caf\xDCE9.mp3");
    // Every stray byte gets its own surrogate, 0xDC00 plus the byte: E5 BD gives DCE5 DCBD where
    // the text conversion gives a single U+FFFD.
    EXPECT_EQ(fileNameToUtf16("\xE5\xBD\xE5\xBD\x95\xFF"), u"\xDCE5\xDCBD\u5F55\xDCFF");
    EXPECT_EQ(utf16ToFileName(u"caf\xDCE9 \xDFB9"), "caf\xE9 \xEF\xBF\xBD") << "other lone surrogates stay U+FFFD";
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(16, '\0');
        for (char& b : bytes) b = static_cast<char>(byte(random));
        EXPECT_EQ(utf16ToFileName(fileNameToUtf16(bytes)), bytes);
    }
}

// Arbitrary bytes (what a file name may hold) come out as well-formed text that keeps
// every ASCII byte, in order, and is stable under a second conversion.
TEST(Utf16, ArbitraryBytesGiveStableWellFormedText) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 64);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(length(random), '\0');
        for (char& b : bytes) b = static_cast<char>(byte(random));
        const std::string once = utf16ToUtf8(utf8ToUtf16(bytes));
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(once)), once);
        // U+FFFD is EF BF BD in UTF-8, so replacements add no ASCII bytes and the two filtered
        // strings must match.
        std::string asciiIn, asciiOut;
        // Without the cast a signed char of 0x80 or more is negative and would pass as ASCII.
        for (char b : bytes)
            if (static_cast<unsigned char>(b) < 0x80) asciiIn += b;
        for (char b : once)
            if (static_cast<unsigned char>(b) < 0x80) asciiOut += b;
        EXPECT_EQ(asciiOut, asciiIn);
    }
}

}  // namespace

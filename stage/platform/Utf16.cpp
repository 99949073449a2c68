/*
 * Converts both ways between UTF-8 and UTF-16 with one loop for each direction; the public
 * functions at the end differ just in direction and in whether ill-formed bytes are replaced or
 * carried as lone low surrogates. Going to UTF-16, each step decodes one code point or one
 * ill-formed subpart and moves on by the length the decoder reports. Going back, the loop joins
 * surrogate pairs itself. No state outlives a call.
 */
#include "stage/platform/Utf16.h"

namespace stage {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes consumed, at least 1
    // Tells a failed decode from a genuine U+FFFD in the text, which has the same code point but
    // must not be escaped byte by byte.
    bool wellFormed = true;
};

// Allowed range of the second byte for each lead byte: this is what rules out overlong
// forms, surrogates and values past U+10FFFF without a later check.
bool secondByteFits(unsigned char lead, unsigned char second) {
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could begin nothing but overlong forms of ASCII, so they get 0, as do stray
    // continuation bytes and F5 upwards.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

Decoded decodeOne(std::string_view s, size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const size_t length = sequenceLength(lead);
    if (length == 1) return {lead, 1};
    if (length == 0) return {kReplacement, 1, false};
    // Keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F, leaving
    // 2; the next two bytes make it 0x82 and then 0x20AC, the euro sign.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) return {kReplacement, i, false};
        const auto byte = static_cast<unsigned char>(s[at + i]);
        const bool fits = i == 1 ? secondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
        // The byte that does not fit is left unconsumed, as it may start a valid character: E2 82
        // 41 gives one U+FFFD for two bytes, then "A".
        if (!fits) return {kReplacement, i, false};
        cp = (cp << 6) | (byte & 0x3F);
    }
    return {cp, length};
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    // U+1F600 leaves 0xF600 here, whose upper and lower ten bits give D83D and DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Every byte of an ill-formed subpart is 0x80 or more.
constexpr char16_t kEscapeBase = 0xDC00;
bool isEscapedByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

std::u16string toUtf16(std::string_view utf8, bool escapeBadBytes) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const Decoded d = decodeOne(utf8, at);
        if (d.wellFormed || !escapeBadBytes) {
            appendUtf16(out, d.codePoint);
        } else {
            for (size_t i = 0; i < d.length; ++i)
                out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(utf8[at + i]));
        }
        at += d.length;
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16, bool unescapeBytes) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t at = 0; at < utf16.size(); ++at) {
        const char16_t unit = utf16[at];
        // Tested before the escapes, because the low half of a real pair may also lie in
        // U+DC80..U+DCFF and would otherwise come out as a raw byte.
        if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[at + 1] - 0xDC00));
            ++at;
        } else if (unescapeBytes && isEscapedByte(unit)) {
            out += static_cast<char>(unit - kEscapeBase);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) { return toUtf16(utf8, false); }
std::string utf16ToUtf8(std::u16string_view utf16) { return toUtf8(utf16, false); }
std::u16string fileNameToUtf16(std::string_view name) { return toUtf16(name, true); }
std::string utf16ToFileName(std::u16string_view utf16) { return toUtf8(utf16, true); }

}  // namespace stage

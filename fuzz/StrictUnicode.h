/*
 * Converts between UTF-8 and UTF-16 and returns nothing when the input is refused, so a caller can
 * use the result both as a verdict and as the expected text.
 */
#pragma once
// glibc's converter as an independent judge of well-formed text: it refuses surrogates,
// overlong forms, values past U+10FFFF and cut-off sequences.
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

inline std::optional<std::string> strictConvert(iconv_t converter, std::string_view in) {
    // The converters are static and reused, so each call first puts them back in their initial
    // state.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Neither direction needs more than two bytes out per byte in, so the output cannot run out of
    // room.
    std::string out(in.size() * 4 + 4, '\0');
    char* from = const_cast<char*>(in.data());
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1)) return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

inline std::optional<std::u16string> strictUtf8ToUtf16(std::string_view utf8) {
    static iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    auto bytes = strictConvert(converter, utf8);
    if (!bytes) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()), bytes->size() / 2);
}

inline std::optional<std::string> strictUtf16ToUtf8(std::u16string_view utf16) {
    static iconv_t converter = iconv_open("UTF-8", "UTF-16LE");
    return strictConvert(converter, {reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2});
}

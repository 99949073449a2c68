/*
 * Works on UTF-8 text by testing for continuation bytes alone: any other byte starts a character,
 * and so does byte 0 whatever it holds. Nothing is decoded or validated.
 */
#include "stage/ui/Utf8.h"

namespace stage {
namespace {
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
}  // namespace

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || !isContinuation(text[i])) ++count;
    return count;
}

std::string_view utf8Prefix(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && isContinuation(text[i])) continue;
        // Cuts where the next character starts: "aéb" is 4 bytes, so 2 characters give offset 3.
        if (seen == characters) return text.substr(0, i);
        ++seen;
    }
    return text;
}

size_t utf8Next(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && isContinuation(text[at])) ++at;
    return at;
}

size_t utf8Previous(std::string_view text, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && isContinuation(text[at])) --at;
    return at;
}

}  // namespace stage

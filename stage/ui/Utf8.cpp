/*
 * Counts, cuts and shortens UTF-8 text by finding where each character starts.
 */
#include "stage/ui/Utf8.h"

namespace stage {
namespace {
// Continuation bytes have the top bits 10: 0xA9 masks to 0x80 and matches, 0xC3 masks to 0xC0 and
// does not.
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
        // Cuts at the start of the first character beyond the limit, so the last one kept has all
        // its bytes. The view shares the caller's storage.
        if (seen == characters) return text.substr(0, i);
        ++seen;
    }
    return text;
}

// For bytes 61 C3 A9, end steps from 3 to 2 and the resize to 1 leaves only 61.
void utf8DropLast(std::string& text) {
    size_t end = text.size();
    while (end > 1 && isContinuation(text[end - 1])) --end;
    text.resize(end > 0 ? end - 1 : 0);
}

}  // namespace stage

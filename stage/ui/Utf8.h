#pragma once
// Character-wise editing of UTF-8 text, for limits counted in characters rather than
// bytes. A character is a lead byte with the continuation bytes that follow it, so
// even ill-formed input is never cut inside a sequence.
#include <string>
#include <string_view>

namespace stage {

size_t utf8Length(std::string_view text);
// The first `characters` characters of `text` (all of it when shorter).
std::string_view utf8Prefix(std::string_view text, size_t characters);
// Removes the last character; nothing happens to an empty string.
void utf8DropLast(std::string& text);

}  // namespace stage

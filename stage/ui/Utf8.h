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
// The byte offset of the character boundary after `at` (the text's end at most) and the
// one before it (0 at least); `at` is a boundary.
size_t utf8Next(std::string_view text, size_t at);
size_t utf8Previous(std::string_view text, size_t at);

}  // namespace stage

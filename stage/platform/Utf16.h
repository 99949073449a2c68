#pragma once
// UTF-8 <-> UTF-16 for strings that cross into Java. JNI's own UTF functions speak
// modified UTF-8 (no 4-byte sequences, NUL as two bytes), so an emoji or a stray byte
// from a file name would be mangled or abort the VM; these never fail instead.
#include <string>
#include <string_view>

namespace stage {

// Ill-formed input (stray continuation bytes, overlong forms, encoded surrogates,
// values past U+10FFFF, cut-off sequences) becomes U+FFFD, one per maximal ill-formed
// subpart, so the valid text around it survives unchanged.
std::u16string utf8ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// A file name is bytes, and not every name on disk is UTF-8. These keep it exact over
// a round trip: each byte of an ill-formed subpart travels as the lone low surrogate
// U+DC80..U+DCFF (as Python's "surrogateescape"), and such a surrogate comes back as
// that byte. Well-formed text converts as above.
std::u16string fileNameToUtf16(std::string_view name);
std::string utf16ToFileName(std::u16string_view utf16);

}  // namespace stage

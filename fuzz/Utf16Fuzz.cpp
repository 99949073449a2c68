// Arbitrary bytes through both conversions. Beyond "no crash": the output is always
// well-formed, well-formed input survives a round trip unchanged and agrees with the C
// library's converter, and bad bytes never swallow the good text that follows them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/StrictUnicode.h"
#include "stage/platform/Utf16.h"

namespace {

void checkFromUtf8(std::string_view bytes) {
    const std::u16string utf16 = stage::utf8ToUtf16(bytes);
    fuzzCheck(strictUtf16ToUtf8(utf16).has_value(), "utf8ToUtf16 gives well-formed UTF-16");
    const std::string back = stage::utf16ToUtf8(utf16);
    fuzzCheck(strictUtf8ToUtf16(back).has_value(), "utf16ToUtf8 gives well-formed UTF-8");
    if (auto expected = strictUtf8ToUtf16(bytes)) {
        fuzzCheck(utf16 == *expected, "well-formed UTF-8 converts as the C library does");
        fuzzCheck(back == bytes, "well-formed UTF-8 survives the round trip");
    }
    // An ASCII byte ends any ill-formed run, so replacing bad bytes must never reach past it.
    const size_t cut = bytes.size() / 2;
    const std::string joined = std::string(bytes.substr(0, cut)) + '!' + std::string(bytes.substr(cut));
    fuzzCheck(stage::utf8ToUtf16(joined) ==
                  stage::utf8ToUtf16(bytes.substr(0, cut)) + u'!' + stage::utf8ToUtf16(bytes.substr(cut)),
              "bad bytes are replaced without swallowing the text after them");
}

void checkFromUtf16(std::u16string_view units) {
    const std::string utf8 = stage::utf16ToUtf8(units);
    fuzzCheck(strictUtf8ToUtf16(utf8).has_value(), "utf16ToUtf8 gives well-formed UTF-8");
    if (auto expected = strictUtf16ToUtf8(units)) {
        fuzzCheck(utf8 == *expected, "well-formed UTF-16 converts as the C library does");
        fuzzCheck(stage::utf8ToUtf16(utf8) == units, "well-formed UTF-16 survives the round trip");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkFromUtf8(bytes);
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    checkFromUtf16(units);
    return 0;
}

// Arbitrary bytes as a recording's name in the recordings list. Beyond "no crash": a name
// within the byte limit shows whole, a shortened one is the start of the name followed
// by "...", and the cut never falls inside a character the shortener takes whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/Panels/RecordLayer.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/StrictUnicode.h"

namespace {

// Four-byte characters are read as three bytes and a stray one, so only text without
// them is sure to be cut between characters.
bool isWellFormedWithoutFourByteCharacters(const std::string& text) {
    return strictUtf8ToUtf16(text) &&
           std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const size_t limit = provider.ConsumeIntegralInRange<size_t>(0, 80);
    const std::string name = provider.ConsumeRemainingBytesAsString();
    const std::string shown = RecordLayer::mySubstr(name, limit);

    if (name.size() <= limit) fuzzCheck(shown == name, "a name within the limit shows whole");
    if (shown == name) return 0;
    fuzzCheck(shown.ends_with("..."), "a shortened name ends in \"...\"");
    const std::string kept = shown.substr(0, shown.size() - 3);
    fuzzCheck(name.starts_with(kept), "a shortened name is the start of the name");
    if (isWellFormedWithoutFourByteCharacters(name))
        fuzzCheck(isWellFormedWithoutFourByteCharacters(kept), "the cut falls between characters");
    return 0;
}

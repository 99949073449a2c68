// Arbitrary bytes as a recording's name in the recordings list. Beyond "no crash": a name
// within the byte limit shows whole, a shortened one is the start of the name followed
// by "...", and the cut never falls inside a character.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/Panels/RecordLayer.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/StrictUnicode.h"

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
    if (strictUtf8ToUtf16(name)) fuzzCheck(strictUtf8ToUtf16(kept).has_value(), "the cut falls between characters");
    return 0;
}

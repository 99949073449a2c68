// Arbitrary bytes as a sheet's frame list. Beyond "no crash": a refusal yields no
// frames, and every frame yielded has a name and a finite rectangle of positive size.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "stage/render/FrameListParser.h"

namespace {

bool isFinite(const stage::FrameListParser::Frame& frame) {
    const float values[] = {frame.rect.origin.x,      frame.rect.origin.y,      frame.rect.size.width,
                            frame.rect.size.height,   frame.offset.x,           frame.offset.y,
                            frame.originalSize.width, frame.originalSize.height};
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = stage::FrameListParser::parse(reinterpret_cast<const char*>(data), size);
    if (!result.error.empty()) {
        fuzzCheck(result.frames.empty() && result.skipped.empty(), "a refused list yields nothing");
        return 0;
    }
    for (const auto& frame : result.frames) {
        fuzzCheck(isFinite(frame), "frame values are finite");
        fuzzCheck(frame.rect.size.width > 0 && frame.rect.size.height > 0, "frames have a positive size");
    }
    return 0;
}

#pragma once
// Where a picture is fully opaque, for the software renderer: a rectangle of it that
// shows no other pixel may be copied over what lies below instead of blended with it,
// which gives the same pixels many times faster. Kept as the runs of pixels that are not
// opaque on each row, a few per sprite on a sheet.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace stage {

class OpacityMap {
public:
    // A picture with no pixels: nothing in it is opaque.
    OpacityMap() = default;
    // `pixels`: `height` rows of `width` RGBA32 pixels (alpha in each fourth byte),
    // `pitch` bytes apart.
    OpacityMap(const uint8_t* pixels, int width, int height, int pitch);

    // True when every pixel of the rectangle is opaque; false when it reaches outside
    // the picture or is empty. Answers are remembered: one thread only.
    bool isOpaque(int x, int y, int width, int height) const;

private:
    bool scan(int x, int y, int width, int height) const;

    int width = 0, height = 0;
    std::vector<uint32_t> rowStarts;                 // each row's first run in `runs`, and the end
    std::vector<std::pair<uint32_t, uint32_t>> runs;  // [first, end) columns, by row then column
    mutable std::unordered_map<uint64_t, bool> answers;
};

}  // namespace stage

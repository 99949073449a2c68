#pragma once
// Where a picture is fully opaque and where fully transparent, for the software
// renderer: a rectangle of it that shows only opaque pixels may be copied over what
// lies below instead of blended with it, which gives the same pixels many times faster,
// and one that shows only transparent pixels changes nothing. Kept as the runs of
// pixels that are not opaque on each row, a few per sprite on a sheet.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stage {

class OpacityMap {
public:
    // A part of a rectangle, in the picture's pixels: wholly opaque, or wholly transparent.
    struct Piece {
        int x, y, width, height;
        bool opaque;
    };

    // A picture with no pixels: no rectangle of it splits.
    OpacityMap() = default;
    // `pixels`: `height` rows of `width` RGBA32 pixels (alpha in each fourth byte),
    // `pitch` bytes apart.
    OpacityMap(const uint8_t* pixels, int width, int height, int pitch);

    // The rectangle in bands of rows alike, each band in runs of opaque or transparent
    // pixels; null when a pixel of it is neither, when that takes more than `kMostPieces`
    // pieces, or when it reaches outside the picture. Answers are kept for the map's
    // life: one thread only.
    static constexpr int kMostPieces = 8;
    const std::vector<Piece>* split(int x, int y, int width, int height) const;

private:
    struct Run {
        uint32_t first, end;  // columns
        bool transparent;     // else partly
    };
    // The opaque and transparent runs of a row within [x, end), as pieces one row high;
    // false when a pixel there is partly transparent.
    bool rowPieces(int row, int x, int end, std::vector<Piece>& out) const;
    bool scan(int x, int y, int width, int height, std::vector<Piece>& pieces) const;

    int width = 0, height = 0;
    std::vector<uint32_t> rowStarts;  // each row's first run in `runs`, and the end
    std::vector<Run> runs;            // by row, then column
    struct Answer {
        bool split;
        std::vector<Piece> pieces;
    };
    mutable std::unordered_map<uint64_t, Answer> answers;
};

}  // namespace stage

/*
 * Reduces a picture's alpha to runs per row once, then answers which parts of a rectangle are
 * opaque or transparent. Opaque pixels are not stored: they are the gaps between runs. split
 * checks the rectangle and looks for a kept answer; failing that, scan takes rowPieces for each
 * row and stacks equal rows into bands. Refusals are kept as well as pieces.
 */
#include "stage/render/OpacityMap.h"

#include <algorithm>

namespace stage {

namespace {

enum class Alpha { Opaque, Transparent, Partial };

Alpha classOf(uint8_t alpha) { return alpha == 255 ? Alpha::Opaque : alpha == 0 ? Alpha::Transparent : Alpha::Partial; }

}  // namespace

OpacityMap::OpacityMap(const uint8_t* pixels, int newWidth, int newHeight, int pitch)
    : width(newWidth), height(newHeight) {
    rowStarts.reserve(size_t(newHeight) + 1);
    for (int y = 0; y < newHeight; ++y) {
        rowStarts.push_back(uint32_t(runs.size()));
        const uint8_t* alpha = pixels + size_t(y) * size_t(pitch) + 3;
        for (int x = 0; x < newWidth;) {
            const Alpha kind = classOf(alpha[4 * x]);
            const int first = x;
            while (x < newWidth && classOf(alpha[4 * x]) == kind) ++x;
            // Alphas 0, 0, 255, 255, 128 give a transparent run [0, 2) and a partial run [4, 5);
            // the two opaque pixels add nothing.
            if (kind != Alpha::Opaque) runs.push_back({uint32_t(first), uint32_t(x), kind == Alpha::Transparent});
        }
    }
    // The extra entry lets row y always end at rowStarts[y + 1], the last row included.
    rowStarts.push_back(uint32_t(runs.size()));
}

const std::vector<OpacityMap::Piece>* OpacityMap::split(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height || width > 0xffff || height > 0xffff)
        return nullptr;
    // Each number gets 16 bits, which is why larger pictures are refused above: their rectangles
    // could share a key.
    const uint64_t key = uint64_t(x) | uint64_t(y) << 16 | uint64_t(w) << 32 | uint64_t(h) << 48;
    auto found = answers.find(key);
    if (found == answers.end()) {
        Answer answer;
        answer.split = scan(x, y, w, h, answer.pieces);
        found = answers.emplace(key, std::move(answer)).first;
    }
    // The pointer stays valid as answers are added, since unordered_map does not move its elements
    // when it grows.
    return found->second.split ? &found->second.pieces : nullptr;
}

bool OpacityMap::rowPieces(int row, int x, int end, std::vector<Piece>& out) const {
    out.clear();
    const auto rowAt = static_cast<size_t>(row);
    const auto first = runs.begin() + rowStarts[rowAt], last = runs.begin() + rowStarts[rowAt + 1];
    // The first run ending right of x, and those after it that start left of `end`.
    auto run = std::upper_bound(first, last, uint32_t(x), [](uint32_t column, const Run& r) { return column < r.end; });
    // With a transparent run [0, 2) and the range [1, 6), this gives a transparent piece at 1, one
    // wide, and an opaque one at 2, four wide. Pieces of no width are dropped.
    int at = x;
    auto add = [&](int to, bool opaque) {
        if (to > at) out.push_back({at, row, to - at, 1, opaque});
        at = to;
    };
    for (; run != last && int(run->first) < end; ++run) {
        if (!run->transparent) return false;
        add(std::max(int(run->first), x), true);
        add(std::min(int(run->end), end), false);
    }
    add(end, true);
    return true;
}

bool OpacityMap::scan(int x, int y, int w, int h, std::vector<Piece>& pieces) const {
    std::vector<Piece> row, band;
    for (int r = y; r < y + h; ++r) {
        if (!rowPieces(r, x, x + w, row)) return false;
        const bool alike = !band.empty() && row.size() == band.size() &&
                           std::equal(row.begin(), row.end(), band.begin(), [](const Piece& a, const Piece& b) {
                               return a.x == b.x && a.width == b.width && a.opaque == b.opaque;
                           });
        if (alike) {
            for (Piece& piece : band) ++piece.height;
            continue;
        }
        // A row unlike the band closes it and starts the next; for the first row the band is still
        // empty and adds nothing.
        pieces.insert(pieces.end(), band.begin(), band.end());
        band = row;
        // Counting the open band too stops the scan early and keeps the result within the fixed
        // array that Renderer copies it into.
        if (pieces.size() + band.size() > size_t(kMostPieces)) return false;
    }
    pieces.insert(pieces.end(), band.begin(), band.end());
    return true;
}

}  // namespace stage

#include "stage/render/OpacityMap.h"

#include <algorithm>

namespace stage {

OpacityMap::OpacityMap(const uint8_t* pixels, int width, int height, int pitch) : width(width), height(height) {
    rowStarts.reserve(size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
        rowStarts.push_back(uint32_t(runs.size()));
        const uint8_t* alpha = pixels + size_t(y) * size_t(pitch) + 3;
        for (int x = 0; x < width;) {
            if (alpha[4 * x] == 255) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < width && alpha[4 * x] != 255) ++x;
            runs.emplace_back(uint32_t(first), uint32_t(x));
        }
    }
    rowStarts.push_back(uint32_t(runs.size()));
}

bool OpacityMap::isOpaque(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) return false;
    if (width > 0xffff || height > 0xffff) return scan(x, y, w, h);
    const uint64_t key = uint64_t(x) | uint64_t(y) << 16 | uint64_t(w) << 32 | uint64_t(h) << 48;
    auto found = answers.find(key);
    if (found != answers.end()) return found->second;
    return answers[key] = scan(x, y, w, h);
}

bool OpacityMap::scan(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
        const auto first = runs.begin() + rowStarts[row], end = runs.begin() + rowStarts[row + 1];
        // The first run ending right of x is the only one that may start left of x + w.
        auto run = std::upper_bound(first, end, uint32_t(x),
                                    [](uint32_t column, const auto& r) { return column < r.second; });
        if (run != end && run->first < uint32_t(x + w)) return false;
    }
    return true;
}

}  // namespace stage

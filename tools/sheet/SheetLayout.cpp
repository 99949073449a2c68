/*
 * Packs pictures into rows from left to right, once for each power-of-two width from 256 to
 * maxSide, and keeps the sheet of least area. Sorting touches only a list of indices, and places
 * are stored by picture index, so callers get them in their own order.
 */
#include "tools/sheet/SheetLayout.h"

#include <algorithm>
#include <numeric>

SheetLayout SheetLayout::arrangeAtWidth(const std::vector<Picture>& pictures, const std::vector<size_t>& order,
                                        int border, int width) {
    SheetLayout layout;
    layout.width = width;
    layout.places.resize(pictures.size());
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        const int w = pictures[i].width + 2 * border, h = pictures[i].height + 2 * border;
        // A cell that exactly fills the row stays: at width 256 with x at 200, a cell of 56 fits
        // and one of 57 wraps.
        if (x + w > width) {
            x = 0, y += rowHeight, rowHeight = 0;
        }
        layout.places[i] = {x + border, y + border};
        x += w, rowHeight = std::max(rowHeight, h);
    }
    layout.height = y + rowHeight;
    return layout;
}

SheetLayout SheetLayout::arrange(const std::vector<Picture>& pictures, int border) {
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Picture &pa = pictures[a], &pb = pictures[b];
        if (pa.height != pb.height) return pa.height > pb.height;
        if (pa.width != pb.width) return pa.width > pb.width;
        return pa.name < pb.name;
    });
    int widest = 0;
    for (const Picture& p : pictures) {
        widest = std::max(widest, p.width + 2 * border);
    }
    SheetLayout best;
    for (int width = 256; width <= maxSide; width *= 2) {
        // arrangeAtWidth wraps but never refuses a cell, so one wider than the sheet must be ruled
        // out here.
        if (width < widest) {
            continue;
        }
        SheetLayout candidate = arrangeAtWidth(pictures, order, border, width);
        if (candidate.height > maxSide) {
            continue;
        }
        // Empty places mean no candidate yet; on equal area the narrower sheet stays.
        if (best.places.empty() || long(candidate.width) * candidate.height < long(best.width) * best.height) {
            best = std::move(candidate);
        }
    }
    return best;
}

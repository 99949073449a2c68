/*
 * Keeps an axis-aligned rectangle as one corner and a size, and works out its far edges and centre
 * on demand.
 */
#pragma once
#include "stage/core/Size.h"
#include "stage/core/Vec2.h"

namespace stage {

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(Vec2 corner, Size extent) : origin(corner), size(extent) {}

    float getMinX() const { return origin.x; }
    // Assumes a width that is not negative: x 10 and width 30 end at 40, but width -30 would give
    // -20, below getMinX().
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    bool containsPoint(Vec2 point) const;
    bool intersectsRect(const Rect& other) const;
    Rect unionWithRect(const Rect& other) const;
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace stage

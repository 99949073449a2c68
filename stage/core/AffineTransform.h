#pragma once
#include "stage/core/Rect.h"
#include "stage/core/Vec2.h"

namespace stage {

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 point) const;
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& rect) const;
    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform inverse() const;
};

}  // namespace stage

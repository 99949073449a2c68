/*
 * Applies, chains and inverts 2D affine maps. Rectangles go through their four corners, and the
 * inverse is computed from the determinant.
 */
#include "stage/core/AffineTransform.h"

#include <algorithm>
#include <limits>

namespace stage {

Vec2 AffineTransform::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed: a negative scale swaps the sides, and a skew can make any
    // corner the extreme one. With a = -1, x from 0 to 2 becomes -2 to 0.
    Vec2 corners[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                       apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    Vec2 low = corners[0], high = corners[0];
    for (Vec2 p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, Size(high.x - low.x, high.y - low.y)};
}

// Order matters: scaling by 2 and then shifting by 10 takes x = 3 to 16, the other order to 26.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {t.a * a + t.c * b, t.b * a + t.d * b,          t.a * c + t.c * d,
            t.b * c + t.d * d, t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) {
        // A collapsed node (scale 0) has no inverse: map every point to NaN so no
        // hit test can succeed on it.
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {0, 0, 0, 0, nan, nan};
    }
    // For scale 2 and shift 10 this gives scale 0.5 and shift -5, so 20 goes back to 5.
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace stage

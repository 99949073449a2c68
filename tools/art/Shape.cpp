/*
 * Builds shapes as functions that return a signed distance to the edge. The basic forms compute it
 * from their geometry, and the combining methods wrap copies of existing shapes, so a result stays
 * valid after its parts are gone. Nothing is evaluated until a position is asked for.
 */
#include "tools/art/Shape.h"

#include <algorithm>
#include <cmath>

Shape Shape::rect(float x0, float y0, float x1, float y1) { return roundedRect(x0, y0, x1, y1, 0); }

Shape Shape::roundedRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half the size of the inner box that remains once the radius is taken off; the radius should
    // not exceed half the shorter side. For a 10 x 10 box with radius 2, the point (10, 5) gives
    // qx = 2 and qy = -3, so the distance is 2 + 0 - 2 = 0: on the edge.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return Shape([=](float x, float y) {
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

Shape Shape::circle(float cx, float cy, float radius) {
    return Shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

Shape Shape::ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact on the axes, close enough elsewhere for soft shapes.
    const float k = std::min(rx, ry);
    return Shape([=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k; });
}

Shape Shape::segment(float x0, float y0, float x1, float y1, float width) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return Shape([=](float x, float y) {
        // Clamping to the ends of the line is what rounds them off. A segment of no length becomes
        // a dot.
        const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - width / 2;
    });
}

Shape Shape::polygon(std::vector<std::pair<float, float>> points) {
    return Shape([points = std::move(points)](float x, float y) {
        float nearest = 1e30f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [ax, ay] = points[j];
            const auto [bx, by] = points[i];
            const float ex = bx - ax, ey = by - ay;
            const float t =
                std::clamp(((x - ax) * ex + (y - ay) * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
            nearest = std::min(nearest, std::hypot(x - (ax + t * ex), y - (ay + t * ey)));
            // Each edge crossed to the right of the point flips inside. Comparing with > on both
            // ends counts a shared corner once and skips level edges, so ey is never zero in the
            // division.
            if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    });
}

Shape Shape::united(const Shape& other) const {
    return Shape([a = *this, b = other](float x, float y) { return std::min(a(x, y), b(x, y)); });
}

Shape Shape::intersected(const Shape& other) const {
    return Shape([a = *this, b = other](float x, float y) { return std::max(a(x, y), b(x, y)); });
}

Shape Shape::minus(const Shape& other) const {
    // Negating the distance turns the other shape inside out, leaving what lies in this one but
    // not in that.
    return Shape([a = *this, b = other](float x, float y) { return std::max(a(x, y), -b(x, y)); });
}

Shape Shape::outline(float width) const {
    return Shape([a = *this, width](float x, float y) { return std::abs(a(x, y)) - width / 2; });
}

// A negative amount shrinks the shape, as a border's inner fill needs.
Shape Shape::grown(float by) const {
    return Shape([a = *this, by](float x, float y) { return a(x, y) - by; });
}

Shape Shape::moved(float dx, float dy) const {
    return Shape([a = *this, dx, dy](float x, float y) { return a(x - dx, y - dy); });
}

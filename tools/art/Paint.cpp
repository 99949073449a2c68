/*
 * Maps a pixel position to a number t, then looks t up in a list of stops. The lambdas hold their
 * own copies of the stops or source paint, so a Paint outlives what it was built from.
 */
#include "tools/art/Paint.h"

#include <algorithm>
#include <cmath>

// Needs at least one stop, in rising order; t beyond either end takes that end's colour.
Rgba Paint::at(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) {
        return stops.front().colour;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = std::max(stops[i].at - stops[i - 1].at, 1e-6f);
            // With stops at 0.2 and 1, t = 0.4 gives u = 0.25, which the smoothstep turns into
            // about 0.156.
            const float u = (t - stops[i - 1].at) / span;
            // Smoothstep between stops hides the banding a plain lerp shows on large keys.
            return stops[i - 1].colour.mixed(stops[i].colour, u * u * (3 - 2 * u));
        }
    }
    return stops.back().colour;
}

Paint Paint::linear(float x0, float y0, float x1, float y1, std::vector<Stop> stops) {
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps coinciding end points from dividing zero by zero: t is then 0.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return Paint([=, stops = std::move(stops)](float x, float y) {
        return at(stops, ((x - x0) * dx + (y - y0) * dy) / lengthSquared);
    });
}

Paint Paint::radial(float cx, float cy, float radius, std::vector<Stop> stops) {
    return Paint(
        [=, stops = std::move(stops)](float x, float y) { return at(stops, std::hypot(x - cx, y - cy) / radius); });
}

Paint Paint::faded(float factor) const {
    return Paint([p = *this, factor](float x, float y) {
        Rgba c = p(x, y);
        c.a *= factor;
        return c;
    });
}

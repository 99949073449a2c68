#pragma once
// What a shape is filled with: a colour as a function of the pixel position.
#include <functional>
#include <utility>
#include <vector>

#include "tools/art/Rgba.h"

class Paint {
public:
    struct Stop {
        float at;  // 0..1 along the gradient
        Rgba colour;
    };
    using Source = std::function<Rgba(float x, float y)>;

    explicit Paint(Source from) : source(std::move(from)) {}
    Paint(const Rgba& colour) : source([colour](float, float) { return colour; }) {}  // NOLINT: a colour is a paint

    // From (x0, y0) to (x1, y1), smooth between the stops.
    static Paint linear(float x0, float y0, float x1, float y1, std::vector<Stop> stops);
    static Paint vertical(float y0, float y1, std::vector<Stop> stops) {
        return linear(0, y0, 0, y1, std::move(stops));
    }
    static Paint horizontal(float x0, float x1, std::vector<Stop> stops) {
        return linear(x0, 0, x1, 0, std::move(stops));
    }
    static Paint radial(float cx, float cy, float radius, std::vector<Stop> stops);

    // This paint with its alpha multiplied by `factor`.
    Paint faded(float factor) const;

    Rgba operator()(float x, float y) const { return source(x, y); }

private:
    static Rgba at(const std::vector<Stop>& stops, float t);

    Source source;
};

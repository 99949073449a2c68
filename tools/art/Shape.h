#pragma once
// A filled region given by its signed distance in pixels (negative inside), which
// is what lets every edge be anti-aliased the same way.
#include <functional>
#include <utility>
#include <vector>

class Shape {
public:
    using Distance = std::function<float(float x, float y)>;

    explicit Shape(Distance distanceAt) : distance(std::move(distanceAt)) {}

    static Shape rect(float x0, float y0, float x1, float y1);
    static Shape roundedRect(float x0, float y0, float x1, float y1, float radius);
    static Shape circle(float cx, float cy, float radius);
    static Shape ellipse(float cx, float cy, float rx, float ry);
    // A stroke of the given width with round ends.
    static Shape segment(float x0, float y0, float x1, float y1, float width);
    static Shape polygon(std::vector<std::pair<float, float>> points);

    Shape united(const Shape& other) const;
    Shape intersected(const Shape& other) const;
    Shape minus(const Shape& other) const;
    // The band of the given width centred on this shape's edge.
    Shape outline(float width) const;
    Shape grown(float by) const;
    Shape moved(float dx, float dy) const;

    float operator()(float x, float y) const { return distance(x, y); }

private:
    Distance distance;
};

#pragma once
// A picture being painted: premultiplied RGBA floats, origin at the top left, y down.
#include <string>
#include <vector>

#include "tools/art/Paint.h"
#include "tools/art/Rgba.h"
#include "tools/art/Shape.h"

class Canvas {
public:
    Canvas(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // Paints over what is there, the shape's edge anti-aliased.
    void fill(const Shape& shape, const Paint& paint);
    // The same, limited to a pixel box, for shapes much smaller than the canvas.
    void fill(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1);
    // Makes the shape transparent.
    void erase(const Shape& shape);
    // Lays `coverage` (0..1) of `paint` over one pixel.
    void blend(int x, int y, float coverage, const Paint& paint);
    // Draws another canvas with its top left at (x, y), stretched to w × h (bilinear).
    void draw(const Canvas& other, float x, float y, float w, float h);
    void draw(const Canvas& other, float x, float y) { draw(other, x, y, other.width, other.height); }

    // This picture upside down, as a mirrored node shows it.
    Canvas flippedVertically() const;

    // Straight-alpha 8-bit RGBA, rows top to bottom.
    std::vector<unsigned char> toRgba8() const;
    // Writes PNG or JPEG by the name's ending; false with a message on stderr on failure.
    bool save(const std::string& path) const;

private:
    Rgba sample(float x, float y) const;

    int width;
    int height;
    std::vector<Rgba> pixels;  // premultiplied
};

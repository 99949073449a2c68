/*
 * Rasterises shapes and paints into premultiplied float pixels and writes the result out as 8-bit
 * images. Filling turns a shape's signed distance at each pixel centre into a coverage, which
 * blend lays over the stored pixel. Colours from a Paint carry straight alpha and are multiplied
 * on the way in, while pixels taken from another canvas are premultiplied already. Only toRgba8,
 * which save relies on, divides the alpha out again.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stb_image_write.h"

Canvas::Canvas(int newWidth, int newHeight)
    : width(newWidth), height(newHeight), pixels(size_t(newWidth) * newHeight, Rgba{0, 0, 0, 0}) {}

void Canvas::fill(const Shape& shape, const Paint& paint) { fill(shape, paint, 0, 0, width, height); }

void Canvas::fill(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1) {
    // Clipping here lets callers pass boxes that reach past the canvas; an empty or inverted box
    // paints nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width), y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The shape is negative inside, in pixels: -0.5 or less is full coverage, 0 on the
            // edge is half, and 0.5 or more is none.
            const float coverage = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            if (coverage > 0) {
                blend(x, y, coverage, paint);
            }
        }
    }
}

void Canvas::erase(const Shape& shape) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // All four channels shrink together, since premultiplied colour has to fall with its
            // alpha.
            const float keep = 1 - std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            Rgba& p = pixels[size_t(y) * width + x];
            p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
        }
    }
}

void Canvas::blend(int x, int y, float coverage, const Paint& paint) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const Rgba c = paint(x + 0.5f, y + 0.5f).clamped();
    // Half-transparent white at coverage 0.5 gives a = 0.25, so an empty pixel becomes 0.25 in all
    // four channels.
    const float a = c.a * coverage;
    Rgba& p = pixels[size_t(y) * width + x];
    p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a), a + p.a * (1 - a)};
}

Rgba Canvas::sample(float x, float y) const {
    // Pixel values belong to centres, half a pixel in. x = 1.25 becomes 0.75, a mix of pixels 0
    // and 1 with weight 0.75 on the latter; the clamp repeats the border pixels outwards.
    x = std::clamp(x - 0.5f, 0.0f, width - 1.0f);
    y = std::clamp(y - 0.5f, 0.0f, height - 1.0f);
    const int ix = int(x), iy = int(y);
    const int jx = std::min(ix + 1, width - 1), jy = std::min(iy + 1, height - 1);
    const float fx = x - ix, fy = y - iy;
    auto px = [&](int pixelX, int py) { return pixels[size_t(py) * width + pixelX]; };
    return px(ix, iy).mixed(px(jx, iy), fx).mixed(px(ix, jy).mixed(px(jx, jy), fx), fy);
}

void Canvas::draw(const Canvas& other, float x, float y, float w, float h) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const int x1 = int(std::ceil(x + w)), y1 = int(std::ceil(y + h));
    for (int py = std::max(y0, 0); py < std::min(y1, height); ++py) {
        for (int px = std::max(x0, 0); px < std::min(x1, width); ++px) {
            // Maps the target pixel's centre back into the source: with a picture of width 100
            // drawn 50 wide at x = 10, pixel 10 reads source x = 1.
            const Rgba s = other.sample((px + 0.5f - x) * other.width / w, (py + 0.5f - y) * other.height / h);
            Rgba& d = pixels[size_t(py) * width + px];
            d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
        }
    }
}

Canvas Canvas::flippedVertically() const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y) {
        std::copy_n(&pixels[size_t(height - 1 - y) * width], width, &out.pixels[size_t(y) * width]);
    }
    return out;
}

std::vector<unsigned char> Canvas::toRgba8() const {
    std::vector<unsigned char> out(pixels.size() * 4);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Rgba& p = pixels[i];
        // A pixel with practically no alpha has no colour to recover, so it becomes transparent
        // black instead of dividing by zero.
        const float inv = p.a > 1e-6f ? 1 / p.a : 0;
        out[i * 4 + 0] = byte(p.r * inv);
        out[i * 4 + 1] = byte(p.g * inv);
        out[i * 4 + 2] = byte(p.b * inv);
        out[i * 4 + 3] = byte(p.a);
    }
    return out;
}

bool Canvas::save(const std::string& path) const {
    const std::vector<unsigned char> rgba = toRgba8();
    // Only a lower-case ".jpg" ending selects JPEG; any other name, ".jpeg" included, gets PNG
    // data.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    int ok = 0;
    if (jpeg) {
        std::vector<unsigned char> rgb;
        rgb.reserve(pixels.size() * 3);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // JPEG has no alpha, so it is dropped without blending over a background: fully
            // transparent pixels come out black.
            rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        }
        ok = stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), 90);
    } else {
        ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    }
    if (!ok) {
        std::fprintf(stderr, "ArtPainter: cannot write %s\n", path.c_str());
    }
    return ok != 0;
}

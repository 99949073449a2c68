/*
 * Paints the icon as layers, each fill covering the ones before it, so the tile must come first
 * and the wave last. Lengths are fractions of the side, except that the key gaps and the wave have
 * a minimum width in pixels. paintAll runs the same routine once for each listed side and hands
 * the canvases to the set.
 */
#include "tools/art/AppIconPainter.h"

#include <cmath>
#include <string>

#include "tools/art/Palette.h"

namespace {

constexpr int kWhiteKeys = 4;

// A wave from the left to the right edge of the keys, the finger's glide.
Shape glide(float s, float width) {
    // One full sine turn in 12 straight pieces. y runs down, so subtracting lifts the first half:
    // with s = 256, k = 3 gives t = 0.25 and y = 51.2 - 15.36 = 35.84.
    const float left = 0.2f * s, right = 0.8f * s, middle = 0.2f * s, lift = 0.06f * s;
    Shape wave = Shape::circle(left, middle, width / 2);
    constexpr int steps = 12;
    for (int i = 0; i < steps; ++i) {
        auto at = [&](int k) {
            const float t = static_cast<float>(k) / steps;
            return std::pair{left + (right - left) * t, middle - lift * std::sin(t * 6.2832f)};
        };
        const auto [x0, y0] = at(i);
        const auto [x1, y1] = at(i + 1);
        wave = wave.united(Shape::segment(x0, y0, x1, y1, width));
    }
    return wave;
}

}  // namespace

const std::vector<int>& AppIconPainter::sides() {
    static const std::vector<int> all = {16, 24, 32, 48, 64, 128, 256};
    return all;
}

Canvas AppIconPainter::paint(int side) {
    const float s = static_cast<float>(side);
    Canvas canvas(side, side);
    const Shape tile = Shape::roundedRect(0, 0, s, s, 0.2f * s);
    canvas.fill(tile, Paint::vertical(0, s, {{0, Palette::lacquer()}, {1, Palette::lacquerDeep()}}));
    // Below 32 pixels a rim and a thin wave would only blur the keys.
    if (side >= 32) canvas.fill(tile.grown(-0.02f * s).outline(0.02f * s), Palette::goldDeep());

    const float keysLeft = 0.14f * s, keysRight = 0.86f * s, keysTop = 0.36f * s, keysBottom = 0.84f * s;
    // The gap never drops under one pixel, or the small icons' keys would run together: at side 16
    // it is 1 instead of 0.4, leaving keys 2.88 - 1 = 1.88 wide.
    const float pitch = (keysRight - keysLeft) / kWhiteKeys, gap = std::max(1.0f, 0.025f * s);
    for (int i = 0; i < kWhiteKeys; ++i) {
        const float x0 = keysLeft + i * pitch + gap / 2;
        canvas.fill(Shape::roundedRect(x0, keysTop, x0 + pitch - gap, keysBottom, 0.03f * s),
                    Paint::vertical(keysTop, keysBottom, {{0, Palette::ivory()}, {1, Palette::textSoft()}}));
    }
    const float blackWidth = 0.55f * pitch, blackBottom = keysTop + 0.58f * (keysBottom - keysTop);
    // Black keys sit on the borders between white ones, hence the start at 1.
    for (int i = 1; i < kWhiteKeys; ++i) {
        const float centre = keysLeft + i * pitch;
        canvas.fill(Shape::rect(centre - blackWidth / 2, keysTop, centre + blackWidth / 2, blackBottom),
                    Palette::lacquerDeep());
    }
    // Small icons get a thicker share: 2.16 pixels at side 24, where 0.055 would give 1.32. At 16
    // even 0.09 gives only 1.44, so the minimum of 1.5 applies.
    canvas.fill(glide(s, std::max(1.5f, (side >= 32 ? 0.055f : 0.09f) * s)),
                Paint::horizontal(0.2f * s, 0.8f * s,
                                  {{0, Palette::goldDeep()}, {0.5f, Palette::goldLight()}, {1, Palette::gold()}}));
    return canvas;
}

void AppIconPainter::paintAll(PictureSet& set) {
    for (int side : sides()) set.add("icons", "glissando-" + std::to_string(side) + ".png", paint(side));
}

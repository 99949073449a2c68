#pragma once
// A colour with straight (not premultiplied) alpha, every channel in 0..1.
#include <algorithm>
#include <cstdint>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    static Rgba hex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba scaled(float f) const { return {r * f, g * f, b * f, a}; }
    // t = 0 gives this colour, t = 1 the other.
    Rgba mixed(const Rgba& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba clamped() const {
        auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return {c(r), c(g), c(b), c(a)};
    }
};

/*
 * Builds each button as nested shapes on a transparent canvas, the larger one filled first so that
 * what stays uncovered becomes the edge or the shadow. The pressed look comes from other colours
 * and light, never from another outline, so the two states of a button can be swapped in place.
 * Icons are left to the caller, who colours them with iconPaint; only the pill draws its own word.
 */
#include "tools/art/ButtonPainter.h"

#include "tools/art/Palette.h"

Paint ButtonPainter::iconPaint(bool pressed) { return pressed ? Palette::goldLight() : Rgba::hex(0xf1e6cf); }

Canvas ButtonPainter::plate(int w, int h, float radius, bool pressed) {
    Canvas c(w, h);
    const Shape outer = Shape::roundedRect(1, 1, w - 1, h - 1, radius);
    // Inset 1.5 pixels further than the outer shape, with the radius cut by the same 1.5, so the
    // gold edge keeps its width around the corners: radius 16 goes with 14.5.
    const Shape inner = Shape::roundedRect(2.5f, 2.5f, w - 2.5f, h - 2.5f, radius - 1.5f);
    c.fill(outer, Paint::vertical(0, h, {{0, Palette::goldLight()}, {0.5f, Palette::gold()}, {1, Palette::goldDeep()}})
                      .faded(pressed ? 0.9f : 0.75f));
    const Rgba top = pressed ? Rgba::hex(0x121013) : Rgba::hex(0x3d363d);
    const Rgba bottom = pressed ? Rgba::hex(0x2a242a) : Rgba::hex(0x171418);
    c.fill(inner, Paint::vertical(2, h - 2, {{0, top}, {1, bottom}}));
    // A sheen on the upper half; a pressed plate catches light only at its lower rim.
    if (pressed) {
        c.fill(inner.intersected(Shape::rect(0, h * 0.7f, w, h)),
               Paint::vertical(h * 0.7f, h, {{0, Rgba::hex(0xffffff, 0)}, {1, Rgba::hex(0xffffff, 0.1f)}}));
    } else {
        c.fill(inner.intersected(Shape::rect(0, 0, w, h * 0.5f)),
               Paint::vertical(2, h * 0.5f, {{0, Rgba::hex(0xffffff, 0.16f)}, {1, Rgba::hex(0xffffff, 0.02f)}}));
    }
    return c;
}

Canvas ButtonPainter::disc(int size, bool pressed) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    // The shadow must be drawn before the disc. Shifted down by one, it shows mainly below: at
    // size 40 it ends at 39.5 and the disc at 38.
    c.fill(Shape::circle(r, r + 1, r - 1.5f), Rgba::hex(0x000000, 0.35f));
    const Rgba top = pressed ? Rgba::hex(0xb9ad96) : Rgba::hex(0xfbf5ea);
    const Rgba bottom = pressed ? Rgba::hex(0xd6cbb4) : Rgba::hex(0xd3c7ae);
    c.fill(Shape::circle(r, r, r - 2), Paint::vertical(2, size - 2, {{0, top}, {1, bottom}}));
    c.fill(Shape::circle(r, r, r - 2).outline(1.2f), Rgba::hex(0x8a7a5c, 0.6f));
    return c;
}

Canvas ButtonPainter::pill(int w, int h, const std::string& word, bool gold, bool pressed, const TextPainter& font) {
    Canvas c(w, h);
    // Half the height of the outer shape, which makes the ends full half circles: for h = 40 the
    // shape is 38 tall and r is 19.
    const float r = h / 2.0f - 1;
    const Shape outer = Shape::roundedRect(1, 1, w - 1, h - 1, r);
    const Shape inner = Shape::roundedRect(3, 3, w - 3, h - 3, r - 2);
    c.fill(outer, Paint::vertical(0, h, {{0, Palette::goldLight()}, {1, Palette::goldDeep()}}));
    Rgba top = gold ? Rgba::hex(0xe9b95c) : Rgba::hex(0x443c44),
         bottom = gold ? Rgba::hex(0xa8782c) : Rgba::hex(0x1c181d);
    if (pressed) {
        // Swapping the ends of the gradient turns the light round; the scaling then applies to the
        // already swapped colours.
        std::swap(top, bottom);
        top = top.scaled(0.8f), bottom = bottom.scaled(0.85f);
    }
    c.fill(inner, Paint::vertical(3, h - 3, {{0, top}, {1, bottom}}));
    if (!pressed) {
        c.fill(inner.intersected(Shape::rect(0, 0, w, h * 0.48f)), Rgba::hex(0xffffff, 0.1f));
    }
    const float size = h * 0.46f;
    const Rgba ink = gold ? Rgba::hex(0x2a1c08) : Rgba::hex(0xf4e9d2);
    const float y = h / 2.0f + (pressed ? 1 : 0);
    // Only the light ink of the dark pill gets a shadow, drawn first so that the word lies over
    // it.
    if (!gold) {
        font.drawCentred(c, word, w / 2.0f, y + 1.5f, size, Rgba::hex(0x000000, 0.5f));
    }
    font.drawCentred(c, word, w / 2.0f, y, size, ink);
    return c;
}

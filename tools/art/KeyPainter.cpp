#include "tools/art/KeyPainter.h"

#include <algorithm>

#include "tools/art/Palette.h"

namespace {

constexpr float gapHalf = 1.5f;  // half the dark line between neighbouring keys

// Pressed keys take on a warm glow, so a held note reads at a glance at any zoom.
Rgba pressedTint(const Rgba& c, float amount) { return c.mixed(Rgba::hex(0xf0c46a), amount).scaled(0.93f); }

}  // namespace

void KeyPainter::paintAll(PictureSet& set, const std::string& group) const {
    struct Outline {
        int number;
        bool cutLeft, cutRight;
    };
    for (const Outline o :
         {Outline{1, true, true}, Outline{2, false, true}, Outline{3, true, false}, Outline{4, false, false}}) {
        const std::string n = std::to_string(o.number);
        set.add(group, size.prefix + "w_" + n + ".png", white(o.cutLeft, o.cutRight, false));
        set.add(group, size.prefix + "w_on_" + n + ".png", white(o.cutLeft, o.cutRight, true));
    }
    set.add(group, size.prefix + "b.png", black(false));
    set.add(group, size.prefix + "b_on.png", black(true));
}

Shape KeyPainter::whiteBody(bool cutLeft, bool cutRight) const {
    const float w = whiteWidth, h = size.whiteHeight;
    Shape body = Shape::roundedRect(gapHalf, -10, w - gapHalf, h - gapHalf, 5);
    const float notchBottom = notchDepth() + gapHalf;
    if (cutLeft) {
        body = body.minus(Shape::roundedRect(-10, -10, cutWidth + gapHalf, notchBottom, 2));
    }
    if (cutRight) {
        body = body.minus(Shape::roundedRect(w - cutWidth - gapHalf, -10, w + 10, notchBottom, 2));
    }
    return body;
}

void KeyPainter::paintWhiteSurface(Canvas& c, const Shape& body, bool pressed) const {
    const float h = size.whiteHeight;
    std::vector<Paint::Stop> stops = {{0.0f, Rgba::hex(0xd6ccb6)},
                                      {0.05f, Rgba::hex(0xe9e2d0)},
                                      {0.45f, Rgba::hex(0xf4eee0)},
                                      {0.9f, Rgba::hex(0xfbf8f0)},
                                      {1.0f, Rgba::hex(0xf2ece0)}};
    if (pressed) {
        for (Paint::Stop& s : stops) {
            s.colour = pressedTint(s.colour, 0.28f);
        }
    }
    c.fill(body, Paint::vertical(0, h, stops));
    // The fallboard's shadow at the far end; a pressed key sinks deeper under it.
    const float shadow = pressed ? 10 + h * 0.06f : 4 + h * 0.02f;
    c.fill(body.intersected(Shape::rect(-10, -10, whiteWidth + 10, shadow)),
           Paint::vertical(0, shadow, {{0, Rgba::hex(0x2a1e12, pressed ? 0.55f : 0.4f)}, {1, Rgba::hex(0x2a1e12, 0)}}));
    // Rounded sides: light on the left, a touch of shade on the right; a pressed key
    // sits below its neighbours and is shaded on both sides.
    const Rgba left = pressed ? Rgba::hex(0x3a2a14, 0.22f) : Rgba::hex(0xffffff, 0.55f);
    const Rgba right = Rgba::hex(0x3a2a14, pressed ? 0.22f : 0.1f);
    c.fill(body, Paint::horizontal(gapHalf, whiteWidth - gapHalf,
                                   {{0, left}, {0.07f, left.withAlpha(0)}, {0.92f, right.withAlpha(0)}, {1, right}}));
}

void KeyPainter::paintNotchShadows(Canvas& c, const Shape& body, bool cutLeft, bool cutRight, bool pressed) const {
    // The black keys beside a white key stand above it and cast a short soft shadow
    // towards the player; a pressed key lies lower and catches more of it.
    const float top = notchDepth(), depth = (pressed ? 1.6f : 1.0f) * (6 + size.whiteHeight * 0.012f);
    const Paint shade =
        Paint::vertical(top, top + depth, {{0, Rgba::hex(0x20160c, 0.3f)}, {1, Rgba::hex(0x20160c, 0)}});
    if (cutLeft) {
        c.fill(body.intersected(Shape::rect(-10, top - 4, cutWidth + 1, top + depth)), shade);
    }
    if (cutRight) {
        c.fill(body.intersected(Shape::rect(whiteWidth - cutWidth - 1, top - 4, whiteWidth + 10, top + depth)), shade);
    }
}

void KeyPainter::paintWhiteLip(Canvas& c, const Shape& body, bool pressed) const {
    // The front face of the key: a pressed key shows less of it.
    const float h = size.whiteHeight - gapHalf;
    const float lip = pressed ? lipHeight() * 0.45f : lipHeight();
    const Shape face = body.intersected(Shape::rect(-10, h - lip, whiteWidth + 10, h + 10));
    Rgba upper = Rgba::hex(0xe4dcc8), lower = Rgba::hex(0xc3b89f);
    if (pressed) {
        upper = pressedTint(upper, 0.3f), lower = pressedTint(lower, 0.3f);
    }
    c.fill(face, Paint::vertical(h - lip, h, {{0, upper}, {1, lower}}));
    const float highlight = pressed ? 0.35f : 0.9f;
    c.fill(body.intersected(Shape::rect(gapHalf + 3, h - lip - 1, whiteWidth - gapHalf - 3, h - lip)),
           Rgba::hex(0xffffff, highlight));
    c.fill(body.intersected(Shape::rect(-10, h - lip, whiteWidth + 10, h - lip + 1)), Rgba::hex(0x9a8c70, 0.35f));
}

Canvas KeyPainter::white(bool cutLeft, bool cutRight, bool pressed) const {
    Canvas c(whiteWidth, size.whiteHeight);
    c.fill(Shape::rect(0, 0, whiteWidth, size.whiteHeight), Palette::gap());
    const Shape body = whiteBody(cutLeft, cutRight);
    paintWhiteSurface(c, body, pressed);
    paintNotchShadows(c, body, cutLeft, cutRight, pressed);
    paintWhiteLip(c, body, pressed);
    // The cut stays clear, so that only the black key is seen there.
    const float depth = notchDepth();
    if (cutLeft) {
        c.erase(Shape::rect(-10, -10, cutWidth, depth));
    }
    if (cutRight) {
        c.erase(Shape::rect(whiteWidth - cutWidth, -10, whiteWidth + 10, depth));
    }
    return c;
}

Canvas KeyPainter::black(bool pressed) const {
    const float w = blackWidth, h = blackHeight();
    Canvas c(blackWidth, blackHeight());
    // Opaque to the edges: the picture fills the white keys' cut exactly.
    c.fill(Shape::rect(0, 0, w, h), Palette::gap());
    const float bottom = h - 3;
    const Shape base = Shape::roundedRect(3, -10, w - 3, bottom, 4);
    c.fill(base, Paint::horizontal(3, w - 3,
                                   {{0, Rgba::hex(0x3a363b)},
                                    {0.14f, Rgba::hex(0x1b191c)},
                                    {0.5f, Rgba::hex(0x111012)},
                                    {0.86f, Rgba::hex(0x0c0b0c)},
                                    {1, Rgba::hex(0x242126)}}));
    // The top face is narrower than the base and ends in a sloped front, shorter when pressed.
    const float slope = (pressed ? 0.45f : 1.0f) * std::clamp(h * 0.085f, 9.0f, 32.0f);
    const float faceBottom = bottom - slope;
    const float inset = 8;
    const Shape front =
        Shape::polygon({{inset, faceBottom}, {w - inset, faceBottom}, {w - 3, bottom}, {3, bottom}}).intersected(base);
    c.fill(front, Paint::vertical(faceBottom, bottom, {{0, Rgba::hex(0x48444b)}, {1, Rgba::hex(0x1c1a1e)}}));
    Rgba faceTop = Rgba::hex(0x19171a), faceFront = Rgba::hex(0x2d2a2f);
    if (pressed) {
        faceTop = Rgba::hex(0x141214).mixed(Rgba::hex(0x6a4f1c), 0.18f);
        faceFront = Rgba::hex(0x211e20).mixed(Rgba::hex(0x8a6424), 0.3f);
    }
    const Shape face = Shape::roundedRect(inset, -10, w - inset, faceBottom, 3);
    c.fill(face,
           Paint::vertical(0, faceBottom, {{0, faceTop}, {0.75f, faceTop.mixed(faceFront, 0.6f)}, {1, faceFront}}));
    // The lacquer's gloss: a long streak on the face, short and dim when the key is down.
    const float streakEnd = faceBottom * (pressed ? 0.55f : 0.88f);
    const float gloss = pressed ? 0.12f : 0.26f;
    c.fill(Shape::roundedRect(inset + 5, faceBottom * 0.12f, inset + 13, streakEnd, 4),
           Paint::vertical(
               faceBottom * 0.12f, streakEnd,
               {{0, Rgba::hex(0xffffff, 0)}, {0.7f, Rgba::hex(0xffffff, gloss)}, {1, Rgba::hex(0xffffff, 0)}}));
    c.fill(Shape::rect(inset + 2, faceBottom - 1, w - inset - 2, faceBottom),
           Rgba::hex(0x8c8590, pressed ? 0.3f : 0.6f));
    const float shadow = pressed ? 8 + h * 0.08f : 3 + h * 0.03f;
    c.fill(Shape::rect(0, 0, w, shadow),
           Paint::vertical(0, shadow, {{0, Rgba::hex(0x000000, 0.55f)}, {1, Rgba::hex(0x000000, 0)}}));
    return c;
}

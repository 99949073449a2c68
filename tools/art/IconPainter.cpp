/*
 * Draws button symbols as vector shapes onto a canvas the caller owns. A method takes a centre and
 * a side length, wraps them in a Box, builds shapes from fractions of that square and fills them
 * with the paints it was given, or with fixed colours in the case of record. Nothing is kept
 * between calls, so the order that matters is the order of fills inside a method: later fills
 * cover earlier ones. Parts joined with united before a single fill are painted once where they
 * overlap, which matters if the paint is translucent.
 */
#include "tools/art/IconPainter.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A square of side `s` centred on a point, in which the symbols are drawn with
// coordinates 0..1, so they scale with the button.
struct Box {
    float cx, cy, s;
    // With cx = 100 and s = 40, u = 0 gives 80, u = 0.5 gives 100 and u = 1 gives 120. Values
    // outside 0..1 simply land outside the square.
    float x(float u) const { return cx + (u - 0.5f) * s; }
    float y(float v) const { return cy + (v - 0.5f) * s; }
    // Scales a length without moving it to the centre; use it for radii and widths, and x or y for
    // positions.
    float len(float d) const { return d * s; }
};

// The width is a fraction of the box too, so strokes thicken in step with the symbol.
Shape line(const Box& b, float u0, float v0, float u1, float v1, float width) {
    return Shape::segment(b.x(u0), b.y(v0), b.x(u1), b.y(v1), b.len(width));
}

// Unlike line, this takes canvas units, so callers convert with Box first. The ring is cut down to
// a wedge, then a disc of the stroke's width is added at both ends.
Shape arc(float cx, float cy, float radius, float width, float from, float to) {
    // An arc of a ring between two angles (radians, y down, clockwise), round ends.
    const Shape ring = Shape::circle(cx, cy, radius).outline(width);
    const float mid = (from + to) / 2, half = (to - from) / 2;
    const Shape wedge([=](float x, float y) {
        // The angle is measured from the middle of the arc, so one comparison with half the
        // opening covers both ends.
        float a = std::atan2(y - cy, x - cx) - mid;
        // Wraps the difference into -pi..pi, so an arc may cross the seam of atan2. For an arc
        // from 3pi/4 to 5pi/4, mid is pi; a point at -3pi/4 gives -7pi/4, which wraps to pi/4,
        // exactly the arc's edge.
        a = std::remainder(a, 2 * pi);
        // Negative inside the wedge and positive outside. Multiplying by the radius turns the
        // angle into a length along the ring, the same unit as the other shapes use.
        return (std::abs(a) - half) * radius;
    });
    const Shape endA = Shape::circle(cx + radius * std::cos(from), cy + radius * std::sin(from), width / 2);
    const Shape endB = Shape::circle(cx + radius * std::cos(to), cy + radius * std::sin(to), width / 2);
    return ring.intersected(wedge).united(endA).united(endB);
}

}  // namespace

void IconPainter::back(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // A return arrow: a hook bending back over the top, its head pointing left.
    const Shape hook = arc(b.x(0.58f), b.y(0.55f), b.len(0.26f), b.len(0.11f), -pi / 2, pi / 2);
    // The hook's ends lie at v = 0.55 - 0.26 = 0.29 and 0.55 + 0.26 = 0.81, and both straight
    // strokes start there with the hook's width. Moving the hook means moving these lines and the
    // head as well.
    const Shape top = line(b, 0.3f, 0.29f, 0.58f, 0.29f, 0.11f);
    const Shape bottom = line(b, 0.4f, 0.81f, 0.58f, 0.81f, 0.11f);
    const Shape head = Shape::polygon({{b.x(0.1f), b.y(0.29f)}, {b.x(0.36f), b.y(0.08f)}, {b.x(0.36f), b.y(0.5f)}})
                           .grown(b.len(0.02f));
    c.fill(hook.united(top).united(bottom).united(head), p);
}

void IconPainter::gear(Canvas& c, float cx, float cy, float s, const Paint& p, const Paint& hole) {
    const Box b{cx, cy, s};
    Shape g = Shape::circle(cx, cy, b.len(0.3f));
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart; ca and sa point outwards along the current tooth.
        const float a = i * pi / 4, ca = std::cos(a), sa = std::sin(a);
        const float r0 = b.len(0.2f), r1 = b.len(0.46f), hw = b.len(0.075f);
        // Turns tooth coordinates into canvas ones: r runs outwards from the centre, t runs across
        // the tooth.
        auto pt = [&](float r, float t) { return std::pair{cx + ca * r - sa * t, cy + sa * r + ca * t}; };
        // The root at 0.2 lies inside the 0.3 disc, so no gap opens between tooth and wheel; it is
        // 1.3 times as wide as the tip, which gives the taper.
        g = g.united(
            Shape::polygon({pt(r0, -hw * 1.3f), pt(r1, -hw), pt(r1, hw), pt(r0, hw * 1.3f)}).grown(b.len(0.015f)));
    }
    c.fill(g, p);
    // The hole is painted over the wheel, not cut out of it, so its paint has to suit whatever
    // lies behind the symbol.
    c.fill(Shape::circle(cx, cy, b.len(0.13f)), hole);
}

void IconPainter::record(Canvas& c, float cx, float cy, float s) {
    const Box b{cx, cy, s};
    c.fill(Shape::circle(cx, cy, b.len(0.42f)), Rgba::hex(0xf3e7d0, 0.9f));
    // The smaller disc leaves a pale ring 0.42 - 0.34 = 0.08 wide, and the gradient's centre sits
    // up and to the left so the button looks domed.
    c.fill(Shape::circle(cx, cy, b.len(0.34f)), Paint::radial(cx - b.len(0.1f), cy - b.len(0.12f), b.len(0.45f),
                                                              {{0, Rgba::hex(0xff7a68)}, {1, Rgba::hex(0xc8261f)}}));
}

void IconPainter::home(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    const Shape roof =
        Shape::polygon({{b.x(0.5f), b.y(0.08f)}, {b.x(0.95f), b.y(0.5f)}, {b.x(0.05f), b.y(0.5f)}}).grown(b.len(0.02f));
    const Shape body = Shape::rect(b.x(0.2f), b.y(0.45f), b.x(0.8f), b.y(0.9f));
    // The door runs to 0.95, past the body's lower edge at 0.9, so its lower rounded corners fall
    // outside and the opening is square at the bottom. It is subtracted, so the background shows
    // through.
    const Shape door = Shape::roundedRect(b.x(0.41f), b.y(0.6f), b.x(0.59f), b.y(0.95f), b.len(0.04f));
    c.fill(roof.united(body).minus(door), p);
}

void IconPainter::list(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    for (float v : {0.22f, 0.5f, 0.78f}) {
        c.fill(Shape::circle(b.x(0.14f), b.y(v), b.len(0.075f)), p);
        c.fill(line(b, 0.34f, v, 0.9f, v, 0.12f), p);
    }
}

void IconPainter::gift(Canvas& c, float cx, float cy, float s, const Paint& box, const Paint& ribbon) {
    const Box b{cx, cy, s};
    c.fill(Shape::roundedRect(b.x(0.14f), b.y(0.44f), b.x(0.86f), b.y(0.94f), b.len(0.05f)), box);
    c.fill(Shape::roundedRect(b.x(0.06f), b.y(0.28f), b.x(0.94f), b.y(0.46f), b.len(0.04f)), box);
    // Goes on after box and lid because it has to cross both, from the lid's top at 0.28 to the
    // box's bottom at 0.94.
    c.fill(Shape::rect(b.x(0.43f), b.y(0.28f), b.x(0.57f), b.y(0.94f)), ribbon);
    // The loops' centre lines reach down to 0.19 + 0.09 = 0.28, the top of the lid, so the bow
    // rests on it.
    c.fill(Shape::ellipse(b.x(0.34f), b.y(0.19f), b.len(0.15f), b.len(0.09f)).outline(b.len(0.07f)), ribbon);
    c.fill(Shape::ellipse(b.x(0.66f), b.y(0.19f), b.len(0.15f), b.len(0.09f)).outline(b.len(0.07f)), ribbon);
}

void IconPainter::chevrons(Canvas& c, float cx, float cy, float s, int direction, int count, const Paint& p) {
    const Box b{cx, cy, s};
    const float spacing = 0.3f;
    // Centres the row on the box: two chevrons stand at 0.35 and 0.65, three at 0.2, 0.5 and 0.8.
    // Four would push the outer tips beyond the square, and a count of zero draws nothing.
    const float first = 0.5f - spacing * (count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const float u = first + spacing * i;
        // A direction of 1 points right and -1 points left; the sign swaps tip and back.
        const float tip = u + 0.14f * direction, back = u - 0.14f * direction;
        c.fill(line(b, back, 0.2f, tip, 0.5f, 0.13f).united(line(b, tip, 0.5f, back, 0.8f, 0.13f)), p);
    }
}

void IconPainter::plus(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    c.fill(line(b, 0.2f, 0.5f, 0.8f, 0.5f, 0.14f).united(line(b, 0.5f, 0.2f, 0.5f, 0.8f, 0.14f)), p);
}

void IconPainter::minus(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // The same bar as the horizontal stroke of plus, so the two match when shown as a pair.
    c.fill(line(b, 0.2f, 0.5f, 0.8f, 0.5f, 0.14f), p);
}

void IconPainter::tick(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    c.fill(line(b, 0.18f, 0.52f, 0.42f, 0.76f, 0.15f).united(line(b, 0.42f, 0.76f, 0.84f, 0.26f, 0.15f)), p);
}

void IconPainter::play(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // The triangle's centroid is at u = (0.3 + 0.84 + 0.3) / 3 = 0.48, so it looks centred
    // although its extent leans to the right.
    c.fill(
        Shape::polygon({{b.x(0.3f), b.y(0.18f)}, {b.x(0.84f), b.y(0.5f)}, {b.x(0.3f), b.y(0.82f)}}).grown(b.len(0.03f)),
        p);
}

void IconPainter::pencil(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    c.fill(line(b, 0.3f, 0.7f, 0.78f, 0.22f, 0.2f), p);
    // The point's base runs at a right angle to the shaft and is centred on the shaft's axis, so
    // the two line up; change their coordinates together.
    c.fill(Shape::polygon({{b.x(0.14f), b.y(0.86f)}, {b.x(0.19f), b.y(0.62f)}, {b.x(0.38f), b.y(0.81f)}}), p);
}

void IconPainter::share(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    c.fill(line(b, 0.26f, 0.5f, 0.74f, 0.22f, 0.08f).united(line(b, 0.26f, 0.5f, 0.74f, 0.78f, 0.08f)), p);
    // The discs sit on the end points of the two links, so these coordinates must follow those
    // above.
    for (auto [u, v] : {std::pair{0.26f, 0.5f}, std::pair{0.74f, 0.22f}, std::pair{0.74f, 0.78f}}) {
        c.fill(Shape::circle(b.x(u), b.y(v), b.len(0.13f)), p);
    }
}

void IconPainter::trash(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    const Shape can = Shape::polygon(
        {{b.x(0.22f), b.y(0.3f)}, {b.x(0.78f), b.y(0.3f)}, {b.x(0.71f), b.y(0.9f)}, {b.x(0.29f), b.y(0.9f)}});
    Shape slots = line(b, 0.4f, 0.42f, 0.4f, 0.78f, 0.06f).united(line(b, 0.6f, 0.42f, 0.6f, 0.78f, 0.06f));
    c.fill(can.minus(slots), p);
    // The lid ends at 0.2 + 0.045 = 0.245 and the can starts at 0.3, which leaves a thin gap
    // between them.
    c.fill(line(b, 0.14f, 0.2f, 0.86f, 0.2f, 0.09f), p);
    c.fill(Shape::roundedRect(b.x(0.38f), b.y(0.08f), b.x(0.62f), b.y(0.2f), b.len(0.03f)), p);
}

void IconPainter::star(Canvas& c, float cx, float cy, float s, const Paint& p) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downwards, and steps 36 degrees, with outer tips at even
        // i and inner corners at odd i.
        const float a = -pi / 2 + i * pi / 5, r = (i % 2 == 0 ? 0.48f : 0.2f) * s;
        // The star is lowered by 0.04 to balance it: the top tip is 0.48 above its own centre but
        // the lowest tips only 0.48 * cos 36° = 0.39 below. After the shift they are 0.44 above
        // and 0.43 below the box's centre.
        points.emplace_back(cx + r * std::cos(a), cy + 0.04f * s + r * std::sin(a));
    }
    c.fill(Shape::polygon(points).grown(0.02f * s), p);
}

void IconPainter::keys(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // Three white keys with two black keys between, the symbol of the zoom row.
    c.fill(Shape::roundedRect(b.x(0.05f), b.y(0.12f), b.x(0.95f), b.y(0.88f), b.len(0.06f)).outline(b.len(0.06f)), p);
    c.fill(line(b, 0.35f, 0.12f, 0.35f, 0.88f, 0.05f).united(line(b, 0.65f, 0.12f, 0.65f, 0.88f, 0.05f)), p);
    // Centred on the dividers at 0.35 and 0.65, as black keys sit between white ones.
    c.fill(Shape::rect(b.x(0.27f), b.y(0.12f), b.x(0.43f), b.y(0.56f))
               .united(Shape::rect(b.x(0.57f), b.y(0.12f), b.x(0.73f), b.y(0.56f))),
           p);
}

void IconPainter::noteName(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // An eighth note with a small tag, the symbol of the note-name row.
    c.fill(Shape::ellipse(b.x(0.32f), b.y(0.76f), b.len(0.17f), b.len(0.12f)), p);
    c.fill(line(b, 0.47f, 0.74f, 0.47f, 0.12f, 0.07f), p);
    c.fill(Shape::polygon(
               {{b.x(0.44f), b.y(0.1f)}, {b.x(0.82f), b.y(0.3f)}, {b.x(0.82f), b.y(0.44f)}, {b.x(0.5f), b.y(0.28f)}}),
           p);
}

void IconPainter::pedal(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // A piano pedal seen from the side: the rod down from the case, the foot plate
    // tilted towards the player; the symbol of the damper and of sustain.
    c.fill(line(b, 0.3f, 0.12f, 0.3f, 0.5f, 0.1f), p);
    c.fill(Shape::polygon(
               {{b.x(0.18f), b.y(0.5f)}, {b.x(0.9f), b.y(0.66f)}, {b.x(0.88f), b.y(0.8f)}, {b.x(0.16f), b.y(0.64f)}})
               .grown(b.len(0.02f)),
           p);
    // The floor line; the plate's lowest point is 0.8 + 0.02 = 0.82, so a sliver of space stays
    // above it.
    c.fill(Shape::rect(b.x(0.1f), b.y(0.84f), b.x(0.9f), b.y(0.9f)), p);
}

void IconPainter::hairpin(Canvas& c, float cx, float cy, float s, const Paint& p) {
    const Box b{cx, cy, s};
    // A crescendo: soft at its point, loud where it opens; the symbol of touch velocity.
    c.fill(line(b, 0.1f, 0.5f, 0.9f, 0.2f, 0.08f).united(line(b, 0.1f, 0.5f, 0.9f, 0.8f, 0.08f)), p);
}

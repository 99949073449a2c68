/*
 * Paints the pictures of the "gameLayer" group and files them in the set. Single pictures are
 * returned as canvases and named in paintAll, while the two button families loop over both states
 * and add themselves, the pressed one with "_on" before the ending. Track and thumb belong
 * together: both take their size from trackWidth and trackHeight, and both rest on a keyboard of
 * 52 white keys, so they have to change as a pair.
 */
#include "tools/art/GameArtPainter.h"

#include <cmath>
#include <functional>

#include "tools/art/ButtonPainter.h"
#include "tools/art/IconPainter.h"
#include "tools/art/KeyboardPicture.h"
#include "tools/art/Palette.h"

namespace {

constexpr const char* group = "gameLayer";
constexpr int menuWidth = 88, menuHeight = 66;
constexpr int arrowWidth = 80, arrowHeight = 56;

}  // namespace

void GameArtPainter::paintAll(PictureSet& set) {
    set.add(group, "nor_bar.png", bar(172, false, true, false));
    set.add(group, "dou_bar.png", bar(156, false, true, false));
    set.add(group, "dou_bar_mid.png", bar(88, false, true, true));
    set.add(group, "pk_bar.png", bar(140, false, true, false));
    set.add(group, "pk_bar_top.png", bar(60, true, false, false));
    paintMenuButtons(set);
    paintArrows(set);
    set.add(group, "badge_red.png", badge());
    set.add(group, "piano_t.png", track());
    set.add(group, "btn_icon_slide_select_piano.png", thumb());
}

// The flags only add trimmings over the same lacquer: felt strips along the top or bottom edge, or
// a shade under a rail. The strips are measured from the edges and do not scale, so bars of
// different heights carry the same trim.
Canvas GameArtPainter::bar(int height, bool feltTop, bool feltBottom, bool railTop) {
    const int w = 1280;
    Canvas c(w, height);
    c.fill(Shape::rect(0, 0, w, height),
           Paint::vertical(0, height,
                           {{0, Rgba::hex(0x2a252b)}, {0.5f, Palette::lacquer()}, {1, Palette::lacquerDeep()}}));
    // A broad soft reflection across the lacquer.
    c.fill(Shape::rect(0, 0, w, height), Paint::radial(w * 0.5f, -height * 0.6f, w * 0.55f,
                                                       {{0, Rgba::hex(0xffffff, 0.07f)}, {1, Rgba::hex(0xffffff, 0)}}));
    const float felt = 7;
    // The strip fills the last 7 rows and the gold line sits just inside it: for a height of 172
    // the felt runs from 165 to 172 and the gold from 163.5 to 165.
    if (feltBottom) {
        c.fill(Shape::rect(0, height - felt, w, height),
               Paint::vertical(height - felt, height, {{0, Rgba::hex(0x9a2230)}, {1, Rgba::hex(0x5a0e18)}}));
        c.fill(Shape::rect(0, height - felt - 1.5f, w, height - felt), Palette::gold().withAlpha(0.55f));
    }
    // Mirrors the lower strip, gradient included, so the darker red lies at the bar's outer edge
    // in both cases.
    if (feltTop) {
        c.fill(Shape::rect(0, 0, w, felt),
               Paint::vertical(0, felt, {{0, Rgba::hex(0x5a0e18)}, {1, Rgba::hex(0x9a2230)}}));
        c.fill(Shape::rect(0, felt, w, felt + 1.5f), Palette::gold().withAlpha(0.55f));
    }
    if (railTop) {
        c.fill(Shape::rect(0, 0, w, 4),
               Paint::vertical(0, 4, {{0, Rgba::hex(0x000000, 0.7f)}, {1, Rgba::hex(0x000000, 0)}}));
    }
    // Below a top felt the hairline moves down to 12, clear of the gold line that ends at 8.5.
    // With a rail it is left out, as the shade already takes rows 0 to 4.
    const float lineY = feltTop ? felt + 5 : 4;
    if (!railTop) {
        c.fill(Shape::rect(0, lineY, w, lineY + 1), Palette::gold().withAlpha(0.22f));
    }
    return c;
}

// One table drives all the buttons. Each entry wraps its icon in the same signature (canvas,
// centre, size, pressed), so icons that need extra colours, such as the gear and the gift, can
// share the loop. A new button needs only a new entry, and its name becomes the file name:
// "btn_back" gives btn_back.png and btn_back_on.png.
void GameArtPainter::paintMenuButtons(PictureSet& set) {
    using Icon = std::function<void(Canvas&, float, float, float, bool)>;
    const Rgba hole = Rgba::hex(0x221e22);
    // The record icon ignores the pressed flag and keeps its own colours; only its plate and its
    // place change.
    const std::pair<const char*, Icon> buttons[] = {
        {"btn_back", [](Canvas& c, float x, float y, float s,
                        bool p) { IconPainter::back(c, x, y, s, ButtonPainter::iconPaint(p)); }},
        {"btn_set", [hole](Canvas& c, float x, float y, float s,
                           bool p) { IconPainter::gear(c, x, y, s, ButtonPainter::iconPaint(p), hole); }},
        {"btn_record", [](Canvas& c, float x, float y, float s, bool) { IconPainter::record(c, x, y, s); }},
        {"btn_main", [](Canvas& c, float x, float y, float s,
                        bool p) { IconPainter::home(c, x, y, s, ButtonPainter::iconPaint(p)); }},
        {"btn_list", [](Canvas& c, float x, float y, float s,
                        bool p) { IconPainter::list(c, x, y, s, ButtonPainter::iconPaint(p)); }},
        {"btn_sustain", [](Canvas& c, float x, float y, float s,
                           bool p) { IconPainter::pedal(c, x, y, s, ButtonPainter::iconPaint(p)); }},
        {"btn_gift", [](Canvas& c, float x, float y, float s,
                        bool p) { IconPainter::gift(c, x, y, s, ButtonPainter::iconPaint(p), Rgba::hex(0xd8423a)); }},
    };
    for (const auto& [name, icon] : buttons) {
        for (bool pressed : {false, true}) {
            Canvas c = ButtonPainter::plate(menuWidth, menuHeight, 16, pressed);
            // A pressed icon moves down one pixel along with the darker plate, as the words on
            // pressed pills do.
            icon(c, menuWidth / 2.0f, menuHeight / 2.0f + (pressed ? 1 : 0), 36, pressed);
            set.add(group, std::string(name) + (pressed ? "_on.png" : ".png"), std::move(c));
        }
    }
}

// Same naming and one-pixel shift as the menu buttons, but the icon is described by a direction,
// -1 for left and 1 for right, and by the number of chevrons, two for the speed variants.
void GameArtPainter::paintArrows(PictureSet& set) {
    struct Arrow {
        const char* name;
        int direction, count;
    };
    for (const Arrow a : {Arrow{"btn_left", -1, 1}, Arrow{"btn_left_speed", -1, 2}, Arrow{"btn_right", 1, 1},
                          Arrow{"btn_right_speed", 1, 2}}) {
        for (bool pressed : {false, true}) {
            // A radius of 56 / 2 - 1 = 27 is half the plate's 54 pixels inside its one-pixel
            // inset, so the ends are fully round.
            Canvas c = ButtonPainter::plate(arrowWidth, arrowHeight, arrowHeight / 2.0f - 1, pressed);
            IconPainter::chevrons(c, arrowWidth / 2.0f, arrowHeight / 2.0f + (pressed ? 1 : 0), 30, a.direction,
                                  a.count, ButtonPainter::iconPaint(pressed));
            set.add(group, std::string(a.name) + (pressed ? "_on.png" : ".png"), std::move(c));
        }
    }
}

Canvas GameArtPainter::badge() {
    const int s = 36;
    Canvas c(s, s);
    c.fill(Shape::circle(s / 2.0f, s / 2.0f, s / 2.0f - 1), Rgba::hex(0xffffff));
    // A radius of 15 on the white disc of 17 leaves a white ring two pixels wide, and the gradient
    // spans just the red part, 3 to 33.
    c.fill(Shape::circle(s / 2.0f, s / 2.0f, s / 2.0f - 3),
           Paint::vertical(3, s - 3, {{0, Rgba::hex(0xff6a55)}, {1, Rgba::hex(0xc21f1a)}}));
    return c;
}

// Draws a small keyboard in layers: dark body, gold outline, white keys, black keys, and last the
// mark. The black keys must follow all the white ones, because each overlaps two neighbours.
Canvas GameArtPainter::track() {
    const int w = trackWidth, h = trackHeight;
    Canvas c(w, h);
    c.fill(Shape::roundedRect(0, 0, w, h, 7), Rgba::hex(0x0b0a0b));
    c.fill(Shape::roundedRect(0, 0, w, h, 7).outline(1.5f), Palette::goldDeep());
    const float x0 = 4, y0 = 5, y1 = h - 4;
    // The 52 white keys share the width left between the side margins, so the pitch is usually
    // fractional and edge pixels rely on anti-aliasing.
    const float pitch = (w - 2 * x0) / 52.0f;
    const Shape keysArea = Shape::roundedRect(x0, y0, w - x0, y1, 3);
    for (int i = 0; i < 52; ++i) {
        const float l = x0 + i * pitch;
        // Cutting each key out of the common rounded area rounds only the outer corners of the
        // row. Half a pixel off each side leaves a one-pixel dark line between keys.
        c.fill(keysArea.intersected(Shape::rect(l + 0.5f, y0, l + pitch - 0.5f, y1)),
               Paint::vertical(y0, y1, {{0, Rgba::hex(0xd9d0bd)}, {1, Rgba::hex(0xfaf6ec)}}));
    }
    for (int i = 0; i < 52; ++i) {
        if (KeyboardPicture::blackAfter(i)) {
            // Centred on the border between white key i and the next one.
            const float edge = x0 + (i + 1) * pitch, bw = pitch * 0.6f;
            c.fill(Shape::roundedRect(edge - bw / 2, y0 - 1, edge + bw / 2, y0 + (y1 - y0) * 0.6f, 1),
                   Rgba::hex(0x151316));
        }
    }
    // Middle C, marked so the thumb's place on the keyboard is easy to tell.
    const float middleC = x0 + 23 * pitch + pitch / 2;
    // White key 23, counted from 0: two keys lie below the lowest C, then three octaves of seven,
    // 2 + 21 = 23.
    c.fill(Shape::circle(middleC, y1 - 5, 2), Palette::red());
    return c;
}

// The width follows the track's: 1280 / 6968 is about 0.184, so a track of 1000 would get a thumb
// of 184. It is 8 pixels taller than the track, and its faint fill lets the keys show through.
Canvas GameArtPainter::thumb() {
    // As wide as the share of the keyboard one screen shows at zoom 1.
    const int w = int(std::lround(trackWidth * 1280.0 / 6968.0)), h = trackHeight + 8;
    Canvas c(w, h);
    const Shape frame = Shape::roundedRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 8);
    c.fill(frame, Palette::gold().withAlpha(0.16f));
    c.fill(frame.outline(4), Paint::vertical(0, h, {{0, Palette::goldLight()}, {1, Palette::goldDeep()}}));
    c.fill(frame.grown(-3).outline(1), Rgba::hex(0x000000, 0.5f));
    // Three short grip marks at the top and their mirror image at the bottom, drawn last so that
    // they lie on the gold frame.
    for (float dx : {-6.0f, 0.0f, 6.0f}) {
        c.fill(Shape::segment(w / 2.0f + dx, 1.5f, w / 2.0f + dx, 5.5f, 2), Rgba::hex(0x3a2a10));
        c.fill(Shape::segment(w / 2.0f + dx, h - 5.5f, w / 2.0f + dx, h - 1.5f, 2), Rgba::hex(0x3a2a10));
    }
    return c;
}

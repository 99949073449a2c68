/*
 * Paints the message box's card and its two buttons, each button in a normal and a pressed ("_on")
 * state of equal size. The card's title line and input well are placed from fractions of the
 * height measured from the bottom, while the canvas counts from the top, so those positions are
 * subtracted from the height.
 */
#include "tools/art/DialogArtPainter.h"

#include "tools/art/ButtonPainter.h"
#include "tools/art/Palette.h"

namespace {

constexpr const char* group = "ask";

}  // namespace

void DialogArtPainter::paintAll(PictureSet& set) const {
    set.add(group, "dialog_bg.png", card());
    set.add(group, "dialog_button01.png", ButtonPainter::pill(220, 68, "OK", true, false, bold));
    set.add(group, "dialog_button01_on.png", ButtonPainter::pill(220, 68, "OK", true, true, bold));
    set.add(group, "dialog_button02.png", ButtonPainter::pill(220, 68, "Cancel", false, false, bold));
    set.add(group, "dialog_button02_on.png", ButtonPainter::pill(220, 68, "Cancel", false, true, bold));
}

Canvas DialogArtPainter::card() {
    const int w = cardWidth, h = cardHeight;
    Canvas c(w, h);
    const Shape body = Shape::roundedRect(2, 2, w - 2, h - 2, 22);
    c.fill(body, Paint::vertical(0, h, {{0, Rgba::hex(0x383139)}, {0.3f, Palette::card()}, {1, Rgba::hex(0x171418)}}));
    c.fill(body.outline(2.5f), Paint::vertical(0, h, {{0, Palette::goldLight()}, {1, Palette::goldDeep()}}));
    // The title sits at 85 % of the height from the bottom, the input box at 1/1.8,
    // the buttons 45 points above the lower edge.
    const float titleLine = h - h * 0.85f + 36;
    // At a height of 360 the title is centred on 54, and this line falls 36 below it, at 90.
    c.fill(Shape::rect(40, titleLine, w - 40, titleLine + 1), Palette::gold().withAlpha(0.4f));
    const float inputMiddle = h - h / 1.8f;
    // The well is 524 by 72 around a middle of 360 - 200 = 160, so it spans 124 to 196.
    const Shape well = Shape::roundedRect(w / 2.0f - 262, inputMiddle - 36, w / 2.0f + 262, inputMiddle + 36, 12);
    c.fill(well, Rgba::hex(0x0c0a0c));
    c.fill(well.outline(1.5f), Palette::gold().withAlpha(0.6f));
    // A six pixel shadow under the upper edge makes the well look sunken; the intersection keeps
    // it inside the rounded corners.
    c.fill(well.intersected(Shape::rect(0, inputMiddle - 36, w, inputMiddle - 30)), Rgba::hex(0x000000, 0.5f));
    return c;
}

/*
 * Paints the panels' cards, row strips, tick boxes and round buttons and files them in a
 * PictureSet under fixed names. paintAll() drives it all: each helper builds one Canvas from back
 * to front and hands it over, and no state is kept between pictures. Only the cards need the
 * painter object itself, for its bold face; the other helpers are static. Buttons come in pairs,
 * the pressed one named with "_on".
 */
#include "tools/art/PanelArtPainter.h"

#include "tools/art/ButtonPainter.h"
#include "tools/art/IconPainter.h"
#include "tools/art/Palette.h"

namespace {

constexpr const char* group = "starLayer";

// Passed to row() and roundButton() as plain ints. noIcon matches none of the tests in row(), so
// that strip stays bare.
enum RowIcon { noIcon, keysIcon, noteIcon, starIcon, pedalIcon, hairpinIcon };
enum Symbol { plusSymbol, minusSymbol, starSymbol };

}  // namespace

void PanelArtPainter::paintAll(PictureSet& set) const {
    // The canvas is larger than the card by the shadow margin on each side: 560 x 330 becomes 588
    // x 358. Whoever places the picture has to allow for those 14 pixels.
    set.add(group, "set_card.png", card(settingsCardWidth, settingsCardHeight, "Settings"));
    set.add(group, "program_card.png", card(settingsCardWidth, programCardHeight, "Program settings"));
    set.add(group, "list_card.png", card(listCardWidth, listCardHeight, "Recordings"));
    set.add(group, "card_pointer.png", pointer());
    set.add(group, "set_row_zoom.png", row(520, 76, keysIcon));
    set.add(group, "set_row_names.png", row(520, 76, noteIcon));
    set.add(group, "set_row_rate.png", row(520, 76, starIcon));
    set.add(group, "set_row_damper.png", row(520, 76, pedalIcon));
    set.add(group, "set_row_velocity.png", row(520, 76, hairpinIcon));
    set.add(group, "set_row_plain.png", row(520, 76, noIcon));
    set.add(group, "list_row.png", row(736, 104, noIcon));
    set.add(group, "tick_box.png", tickBox(false));
    set.add(group, "tick_box_on.png", tickBox(true));
    for (bool pressed : {false, true}) {
        const std::string on = pressed ? "_on.png" : ".png";
        set.add(group, "btn_minus" + on, roundButton(58, minusSymbol, pressed));
        set.add(group, "btn_plus" + on, roundButton(58, plusSymbol, pressed));
        set.add(group, "btn_rate" + on, roundButton(58, starSymbol, pressed));
    }
    paintRowButtons(set);
}

Canvas PanelArtPainter::card(int w, int h, const std::string& title) const {
    Canvas c(w + 2 * shadow, h + 2 * shadow);
    const float x0 = shadow, y0 = shadow, x1 = shadow + w, y1 = shadow + h;
    // Seven faint layers, reaching 14, 12 and so on down to 2 pixels past the card, pile up so
    // that the shadow is darkest near the edge. The corner radius grows with the reach to keep the
    // corners concentric, and the extra 4 drops the shadow downwards.
    for (int i = shadow; i > 0; i -= 2) {
        c.fill(Shape::roundedRect(x0 - i, y0 - i + 4, x1 + i, y1 + i + 4, 18 + i), Rgba::hex(0x000000, 0.035f));
    }
    const Shape body = Shape::roundedRect(x0, y0, x1, y1, 18);
    c.fill(body,
           Paint::vertical(y0, y1, {{0, Rgba::hex(0x332d34)}, {0.2f, Palette::card()}, {1, Rgba::hex(0x19161a)}}));
    c.fill(
        body.outline(2),
        Paint::vertical(y0, y1, {{0, Palette::goldLight().withAlpha(0.9f)}, {1, Palette::goldDeep().withAlpha(0.8f)}}));
    // The header takes the top 58 pixels: the title is centred 30 below the card's top edge and a
    // thin gold line closes it off.
    const float headerBottom = y0 + 58;
    c.fill(Shape::rect(x0 + 24, headerBottom, x1 - 24, headerBottom + 1), Palette::gold().withAlpha(0.35f));
    bold.drawCentred(c, title, x0 + w / 2.0f, y0 + 30, 28, Palette::goldLight());
    return c;
}

Canvas PanelArtPainter::pointer() {
    // Points from the card up at the button that opened it; overlaps the card's edge.
    const int w = 44, h = 26;
    Canvas c(w, h);
    // The base lies at y = 28, below the 26-pixel canvas, and the inset fill reaches down to 25.8.
    // So the gold rim shows along the two slanted sides but not across the bottom, where the
    // pointer runs into the card.
    const Shape tri = Shape::polygon({{w / 2.0f, 1.5f}, {w - 1.0f, h + 2.0f}, {1.0f, h + 2.0f}});
    c.fill(tri, Palette::goldLight().withAlpha(0.9f));
    // The same colour as the top stop of the gradient in card(); change both together or the join
    // becomes visible.
    c.fill(tri.grown(-2.2f), Rgba::hex(0x332d34));
    return c;
}

Canvas PanelArtPainter::row(int w, int h, int icon) {
    Canvas c(w, h);
    const Shape body = Shape::roundedRect(1, 1, w - 1, h - 1, 14);
    c.fill(body, Paint::vertical(0, h, {{0, Rgba::hex(0x3b343c)}, {1, Palette::row()}}));
    c.fill(body.outline(1.2f), Rgba::hex(0x5e525c, 0.8f));
    // Intersecting with the body keeps the highlight along the top edge from spilling past the
    // rounded corners.
    c.fill(body.intersected(Shape::rect(0, 0, w, 2.5f)), Rgba::hex(0xffffff, 0.08f));
    const float cy = h / 2.0f;
    const Paint ink = Palette::gold();
    if (icon == keysIcon) IconPainter::keys(c, 40, cy, 34, ink);
    if (icon == noteIcon) IconPainter::noteName(c, 40, cy, 36, ink);
    if (icon == starIcon) IconPainter::star(c, 40, cy, 36, ink);
    if (icon == pedalIcon) IconPainter::pedal(c, 40, cy, 36, ink);
    if (icon == hairpinIcon) IconPainter::hairpin(c, 40, cy, 34, ink);
    return c;
}

Canvas PanelArtPainter::tickBox(bool ticked) {
    const int s = 56;
    Canvas c(s, s);
    // The 6-pixel inset leaves room for the unticked border, which is 3 wide and centred on the
    // box's edge, so it reaches 1.5 pixels outside.
    const Shape box = Shape::roundedRect(6, 6, s - 6, s - 6, 9);
    if (ticked) {
        c.fill(box, Paint::vertical(6, s - 6, {{0, Palette::goldLight()}, {1, Palette::gold()}}));
        IconPainter::tick(c, s / 2.0f, s / 2.0f, 34, Rgba::hex(0x2a1c08));
    } else {
        c.fill(box, Rgba::hex(0x141215));
        c.fill(box.outline(3), Palette::gold());
    }
    return c;
}

Canvas PanelArtPainter::roundButton(int size, int symbol, bool pressed) {
    Canvas c = ButtonPainter::plate(size, size, size / 2.0f - 1, pressed);
    // A pressed button's symbol moves down one pixel, from 29 to 30 on a 58-pixel button, so that
    // it seems to sink.
    const float m = size / 2.0f + (pressed ? 1 : 0);
    const Paint ink = ButtonPainter::iconPaint(pressed);
    if (symbol == plusSymbol) IconPainter::plus(c, size / 2.0f, m, 30, ink);
    if (symbol == minusSymbol) IconPainter::minus(c, size / 2.0f, m, 30, ink);
    // The star stays gold in both states, while plus and minus take the ink that goes with the
    // state.
    if (symbol == starSymbol) IconPainter::star(c, size / 2.0f, m, 34, Palette::gold());
    return c;
}

void PanelArtPainter::paintRowButtons(PictureSet& set) {
    // Light discs: the play button is tinted green while its recording plays, and a
    // tint shows only on a light picture.
    const int s = 58;
    const float m = s / 2.0f;
    const Rgba ink = Rgba::hex(0x2e272c);
    for (bool pressed : {false, true}) {
        const std::string on = pressed ? "_on.png" : ".png";
        // The icon is drawn straight onto the disc, so each button starts from a fresh one, which
        // is then moved into the set.
        Canvas play = ButtonPainter::disc(s, pressed);
        IconPainter::play(play, m, m, 30, ink);
        set.add(group, "btn_play" + on, std::move(play));
        Canvas edit = ButtonPainter::disc(s, pressed);
        IconPainter::pencil(edit, m, m, 30, ink);
        set.add(group, "btn_edit" + on, std::move(edit));
        Canvas share = ButtonPainter::disc(s, pressed);
        IconPainter::share(share, m, m, 30, ink);
        set.add(group, "btn_share" + on, std::move(share));
        Canvas trash = ButtonPainter::disc(s, pressed);
        IconPainter::trash(trash, m, m, 30, Rgba::hex(0xb8322b));
        set.add(group, "btn_delete" + on, std::move(trash));
    }
}

/*
 * Paints the start menu's layout buttons with their captions, and the two full-screen pictures.
 * The buttons are drawn from plain shapes: preview() lays out a small device and miniKeyboard()
 * fills in its keys. The full-screen pictures share backdrop(), which instead scales key pictures
 * looked up in the PictureSet, so those must be added before paintAll() runs. Titles go on last,
 * over the finished backdrop.
 */
#include "tools/art/SceneArtPainter.h"

#include "tools/art/ButtonPainter.h"
#include "tools/art/KeyPainter.h"
#include "tools/art/KeyboardPicture.h"
#include "tools/art/Palette.h"

namespace {

constexpr const char* group = "starLayer";
constexpr int screenWidth = 1280, screenHeight = 720;
// Leaves a band of 720 - 566 = 154 pixels for the keyboard at the bottom of the backdrop.
constexpr float keyBandTop = 566;
// White key 2 is C1: drawings that start on a C count from there.
constexpr int firstC = 2;

}  // namespace

void SceneArtPainter::paintAll(PictureSet& set) const {
    // Runs parallel to words below: one index picks the layout, its file name part and its
    // caption, so both lists must keep the same order. The duel layout, for example, gives
    // start_pk.png, start_pk_on.png, start_pk_text.png and start_pk_text_on.png.
    const std::pair<Layout, const char*> layouts[] = {
        {Layout::duel, "pk"}, {Layout::single, "single"}, {Layout::twin, "double"}};
    const char* words[] = {"Duel", "Single", "Double"};
    for (int i = 0; i < 3; ++i) {
        const auto [layout, name] = layouts[i];
        for (bool pressed : {false, true}) {
            const std::string on = pressed ? "_on.png" : ".png";
            set.add(group, std::string("start_") + name + on, preview(layout, pressed));
            set.add(group, std::string("start_") + name + "_text" + on,
                    ButtonPainter::pill(captionWidth, captionHeight, words[i], pressed, pressed, bold));
        }
    }
    set.add("", "s_bg.jpg", startBackground(set));
    set.add("", "loading.jpg", loadingPicture(set));
}

// Fills the given rectangle with 15 white keys counted from C1, and the black keys between them.
// Mirrored, the black keys hang from the bottom edge and the shading is turned over, for a player
// sitting at the top of the screen.
void SceneArtPainter::miniKeyboard(Canvas& c, float x0, float y0, float x1, float y1, bool mirrored) {
    const int whites = 15;
    const float pitch = (x1 - x0) / whites, h = y1 - y0;
    c.fill(Shape::rect(x0, y0, x1, y1), Palette::gap());
    for (int i = 0; i < whites; ++i) {
        const float l = x0 + i * pitch;
        const Rgba far = Rgba::hex(0xd8cfbb), near = Rgba::hex(0xfaf6ec);
        // Leaving 0.6 pixels free on both sides lets the dark ground show as a 1.2-pixel gap
        // between neighbours.
        c.fill(Shape::rect(l + 0.6f, y0, l + pitch - 0.6f, y1),
               Paint::vertical(y0, y1, {{0, mirrored ? near : far}, {1, mirrored ? far : near}}));
    }
    // A second pass, because a black key straddles two white ones and would be half covered if the
    // next white key came after it. The last white key is left out so that nothing sticks out past
    // x1.
    for (int i = 0; i < whites - 1; ++i) {
        if (KeyboardPicture::blackAfter(firstC + i)) {
            const float edge = x0 + (i + 1) * pitch, bw = pitch * 0.6f;
            const float top = mirrored ? y1 - h * 0.62f : y0, bottom = mirrored ? y1 : y0 + h * 0.62f;
            c.fill(Shape::roundedRect(edge - bw / 2, top, edge + bw / 2, bottom, 1.5f), Rgba::hex(0x151316));
        }
    }
}

Canvas SceneArtPainter::preview(Layout layout, bool pressed) {
    const int w = previewWidth, h = previewHeight;
    Canvas c(w, h);
    const Shape device = Shape::roundedRect(4, 4, w - 4, h - 4, 22);
    if (pressed) {
        // Painted before the device, which covers all but a rim of about 4 pixels, so it reads as
        // a glow around the pressed button.
        c.fill(Shape::roundedRect(0, 0, w, h, 26), Palette::gold().withAlpha(0.45f));
    }
    c.fill(device, Paint::vertical(4, h - 4, {{0, Rgba::hex(0x3a343b)}, {1, Rgba::hex(0x141215)}}));
    c.fill(device.outline(2.5f), pressed ? Palette::goldLight() : Palette::gold().withAlpha(0.8f));
    const float sx0 = 22, sy0 = 18, sx1 = w - 22, sy1 = h - 18;
    c.fill(Shape::rect(sx0, sy0, sx1, sy1), Rgba::hex(0x0d0b0d));
    // The bands below are fractions of this height, 210 - 36 = 174. In the single layout the felt
    // runs from 18 + 0.22 * 174 = 56.3 to 61.5, and the keys fill the rest down to 192.
    const float sh = sy1 - sy0;
    const Rgba felt = Palette::felt();
    switch (layout) {
        case Layout::single:
            c.fill(Shape::rect(sx0, sy0 + sh * 0.22f, sx1, sy0 + sh * 0.25f), felt);
            miniKeyboard(c, sx0, sy0 + sh * 0.25f, sx1, sy1, false);
            break;
        case Layout::twin:
            c.fill(Shape::rect(sx0, sy0 + sh * 0.19f, sx1, sy0 + sh * 0.22f), felt);
            miniKeyboard(c, sx0, sy0 + sh * 0.22f, sx1, sy0 + sh * 0.55f, false);
            c.fill(Shape::rect(sx0, sy0 + sh * 0.64f, sx1, sy0 + sh * 0.67f), felt);
            miniKeyboard(c, sx0, sy0 + sh * 0.67f, sx1, sy1, false);
            break;
        case Layout::duel:
            // The two keyboards face each other, 0.36 of the height each, with their felt strips
            // on the inner sides and a dark gap from 0.39 to 0.61.
            miniKeyboard(c, sx0, sy0, sx1, sy0 + sh * 0.36f, true);
            c.fill(Shape::rect(sx0, sy0 + sh * 0.36f, sx1, sy0 + sh * 0.39f), felt);
            c.fill(Shape::rect(sx0, sy0 + sh * 0.61f, sx1, sy0 + sh * 0.64f), felt);
            miniKeyboard(c, sx0, sy0 + sh * 0.64f, sx1, sy1, false);
            break;
    }
    // A glass sheen over the little screen.
    c.fill(Shape::polygon({{sx0, sy0}, {sx0 + (sx1 - sx0) * 0.55f, sy0}, {sx0 + (sx1 - sx0) * 0.3f, sy1}, {sx0, sy1}}),
           Rgba::hex(0xffffff, pressed ? 0.03f : 0.07f));
    return c;
}

Canvas SceneArtPainter::backdrop(const PictureSet& set) const {
    Canvas c(screenWidth, screenHeight);
    c.fill(Shape::rect(0, 0, screenWidth, screenHeight),
           Paint::radial(screenWidth / 2.0f, 250, 900,
                         {{0, Rgba::hex(0x3a2a30)}, {0.55f, Rgba::hex(0x1a1418)}, {1, Rgba::hex(0x060506)}}));
    // A keyboard along the bottom edge, from the same key pictures the app plays on.
    const float pitch = 40, h = screenHeight - keyBandTop;
    // find() gives nullptr for an unknown name and the result is used directly, so the dou_key
    // pictures have to be in the set by now.
    const Canvas* black = set.find("dou_key_b.png");
    // Scales the black key by the factor that brings the white key height to h, which keeps the
    // two in proportion.
    const float blackHeight = black->getHeight() * h / KeyPainter::keyboardSizes()[1].whiteHeight;
    // 1280 / 40 + 1 = 33 keys. The last one starts right at the screen's edge; with a pitch that
    // does not divide the width evenly, it would fill the remainder.
    const int count = int(screenWidth / pitch) + 1;
    for (int i = 0; i < count; ++i) {
        const std::string outline = std::to_string(KeyboardPicture::outlineOf(firstC + i));
        c.draw(*set.find("dou_key_w_" + outline + ".png"), i * pitch, keyBandTop, pitch, h);
    }
    // Black keys come after all the white ones, since each is centred on the line between two of
    // them.
    for (int i = 0; i < count; ++i) {
        if (KeyboardPicture::blackAfter(firstC + i)) {
            const float w = pitch * KeyPainter::blackWidth / KeyPainter::whiteWidth;
            c.draw(*black, (i + 1) * pitch - w / 2, keyBandTop, w, blackHeight);
        }
    }
    c.fill(Shape::rect(0, keyBandTop - 10, screenWidth, keyBandTop),
           Paint::vertical(keyBandTop - 10, keyBandTop, {{0, Rgba::hex(0x9a2230)}, {1, Rgba::hex(0x5a0e18)}}));
    c.fill(Shape::rect(0, keyBandTop - 12, screenWidth, keyBandTop - 10), Palette::gold().withAlpha(0.7f));
    // Darkens the finished keys, most at the top under the felt and least halfway down, so they
    // stay in the background.
    c.fill(Shape::rect(0, keyBandTop, screenWidth, screenHeight),
           Paint::vertical(
               keyBandTop, screenHeight,
               {{0, Rgba::hex(0x000000, 0.45f)}, {0.5f, Rgba::hex(0x000000, 0.15f)}, {1, Rgba::hex(0x000000, 0.35f)}}));
    return c;
}

Canvas SceneArtPainter::startBackground(const PictureSet& set) const {
    Canvas c = backdrop(set);
    // The half-transparent black copy, 3 right and 4 down, must come first to lie under the gold
    // title as its shadow.
    bold.drawCentred(c, "Glissando", screenWidth / 2.0f + 3, 98 + 4, 92, Rgba::hex(0x000000, 0.5f));
    bold.drawCentred(c, "Glissando", screenWidth / 2.0f, 98, 92,
                     Paint::vertical(60, 135, {{0, Palette::goldLight()}, {1, Palette::gold()}}));
    regular.drawCentred(c, "Choose how you play", screenWidth / 2.0f, 170, 28, Palette::textSoft());
    return c;
}

Canvas SceneArtPainter::loadingPicture(const PictureSet& set) const {
    Canvas c = backdrop(set);
    bold.drawCentred(c, "Glissando", screenWidth / 2.0f + 3, 270 + 4, 120, Rgba::hex(0x000000, 0.5f));
    // The gradient from 220 to 320 just encloses the capitals, which at size 120 stand about 87
    // pixels high around y = 270. Moving or resizing the title means moving the gradient too.
    bold.drawCentred(c, "Glissando", screenWidth / 2.0f, 270, 120,
                     Paint::vertical(220, 320, {{0, Palette::goldLight()}, {1, Palette::gold()}}));
    regular.drawCentred(c, "Loading\xe2\x80\xa6", screenWidth / 2.0f, 390, 30, Palette::textSoft());
    return c;
}

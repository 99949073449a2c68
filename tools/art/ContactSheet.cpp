/*
 * Works in two passes, because the canvas needs its height before anything can be drawn. The first
 * pass adds up the heights of the screen rows and keyboard strips and gives every thumbnail a
 * place; the second draws the three sections from top to bottom. Both passes compute the section
 * heights separately, so a change to the spacing in one must be made in the other, or sections
 * overlap.
 */
#include "tools/art/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "tools/art/KeyboardPicture.h"
#include "tools/art/Palette.h"

namespace {

// Fits two keyboard strips of 1280 with a margin before each: 20 + 1280 + 20 + 1280 = 2600.
constexpr int sheetWidth = 2600;
constexpr int margin = 20;
constexpr int labelHeight = 26;
constexpr int maxThumbHeight = 280;
constexpr float screenScale = 0.64f;
constexpr int screensPerRow = 3;

}  // namespace

void ContactSheet::checker(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y += 12) {
        for (int x = x0; x < x1; x += 12) {
            const bool dark = ((x - x0) / 12 + (y - y0) / 12) % 2 == 0;
            // The pixel box keeps each small square from walking the whole sheet, which a plain
            // fill would do.
            c.fill(Shape::rect(x, y, std::min(x + 12, x1), std::min(y + 12, y1)), Rgba::hex(dark ? 0x8a8a8a : 0xa4a4a4),
                   x, y, x + 12, y + 12);
        }
    }
}

Canvas ContactSheet::paint() const {
    // Lay the thumbnails out first, to know the sheet's height.
    struct Place {
        // Points into the set rather than copying the canvas, so the set must not change before
        // the drawing pass.
        const PictureSet::Picture* picture;
        float x, y, w, h;
    };
    std::vector<Place> places;
    const std::vector<KeyPainter::Size> sizes = KeyPainter::keyboardSizes();
    const float screenW = 1280 * screenScale, screenH = 720 * screenScale;
    // Rounds up: 7 screens need (7 + 2) / 3 = 3 rows, and no screens need none.
    const int screenRows = int(screens.size() + screensPerRow - 1) / screensPerRow;
    int y = margin + int(screenRows * (labelHeight + screenH + margin));
    for (const auto& s : sizes) {
        y += s.whiteHeight + labelHeight + margin;
    }
    float x = margin, rowHeight = 0;
    y += labelHeight;
    std::string group;
    for (const PictureSet::Picture& p : set.getPictures()) {
        // Tall pictures shrink to 280 pixels and small ones are never enlarged: a 640 × 360 card
        // gets scale 0.778 and becomes about 498 × 280.
        const float scale = std::min(1.0f, float(maxThumbHeight) / p.canvas.getHeight());
        const float w = p.canvas.getWidth() * scale, h = p.canvas.getHeight() * scale;
        // A name wider than its picture widens the cell, or it would run into the next name.
        const float cellWidth = std::max(w, text.measure(p.name, 15) + 6);
        // A new group starts a new row; the empty check keeps the first picture from leaving a
        // blank one above it.
        if (x + cellWidth > sheetWidth - margin || (p.group != group && !group.empty())) {
            x = margin, y += rowHeight + labelHeight + margin, rowHeight = 0;
        }
        group = p.group;
        places.push_back({&p, x, float(y), w, h});
        x += cellWidth + margin, rowHeight = std::max(rowHeight, h);
    }
    const int height = int(y + rowHeight + labelHeight + margin);

    Canvas sheet(sheetWidth, height);
    sheet.fill(Shape::rect(0, 0, sheetWidth, height), Rgba::hex(0x2b2b30));
    for (size_t i = 0; i < screens.size(); ++i) {
        const size_t column = i % screensPerRow, row = i / screensPerRow;
        const float sx = margin + column * (screenW + margin);
        const float sy = margin + row * (labelHeight + screenH + margin);
        text.draw(sheet, screens[i].title, sx, sy + 18, 18, Rgba::hex(0xe0e0e0), TextPainter::Align::left);
        sheet.draw(screens[i].canvas, sx, sy + labelHeight, screenW, screenH);
    }
    int top = margin + int(screenRows * (labelHeight + screenH + margin));
    for (const auto& s : sizes) {
        text.draw(sheet, s.prefix + " keyboard at zoom 1 and at 52 keys", margin, top + 18, 18, Rgba::hex(0xe0e0e0),
                  TextPainter::Align::left);
        top += labelHeight;
        // 6968 is 52 × 134, so the second strip's scale of about 0.184 brings 52 keys into 1280
        // pixels, while the first is shifted by 21 keys.
        sheet.draw(KeyboardPicture::paint(set, s, -21 * 134.0f, 1.0f, 1280), margin, top);
        sheet.draw(KeyboardPicture::paint(set, s, 0, 1280.0f / 6968, 1280), margin + 1280 + margin, top);
        top += s.whiteHeight + margin;
    }
    for (const Place& p : places) {
        // Rounded outwards, so the checker also lies under the edge pixels of a picture at a
        // fractional place.
        checker(sheet, int(p.x), int(p.y), int(std::ceil(p.x + p.w)), int(std::ceil(p.y + p.h)));
        sheet.draw(p.picture->canvas, p.x, p.y, p.w, p.h);
        text.draw(sheet, p.picture->name, p.x, p.y + p.h + 18, 15, Rgba::hex(0xd8d8d8), TextPainter::Align::left);
    }
    return sheet;
}

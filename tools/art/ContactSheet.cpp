#include "tools/art/ContactSheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/art/Palette.h"

namespace {

constexpr int sheetWidth = 2600;
constexpr int margin = 20;
constexpr int labelHeight = 26;
constexpr int maxThumbHeight = 280;

// The outline picture of white key i, and the white keys black keys stand after:
// the same tables the app builds its keyboard from.
int outlineOf(int i) {
    if (i == 0) return 2;
    if (i == 1) return 3;
    if (i == 51) return 4;
    static constexpr std::array<int, 7> octave = {2, 1, 3, 2, 1, 1, 3};
    return octave[(i - 2) % 7];
}

bool blackAfter(int i) {
    if (i == 0) return true;
    if (i == 1 || i >= 50) return false;
    const int n = (i - 2) % 7;
    return n != 2 && n != 6;
}

}  // namespace

void ContactSheet::checker(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y += 12) {
        for (int x = x0; x < x1; x += 12) {
            const bool dark = ((x - x0) / 12 + (y - y0) / 12) % 2 == 0;
            c.fill(Shape::rect(x, y, std::min(x + 12, x1), std::min(y + 12, y1)), Rgba::hex(dark ? 0x8a8a8a : 0xa4a4a4), x, y, x + 12, y + 12);
        }
    }
}

Canvas ContactSheet::keyboard(const KeyPainter::Size& size, int first, float scale, int width) const {
    Canvas c(width, size.whiteHeight);
    c.fill(Shape::rect(0, 0, width, size.whiteHeight), Palette::lacquerDeep());
    const float pitch = KeyPainter::whiteWidth * scale;
    for (int i = first; i < 52 && (i - first) * pitch < width; ++i) {
        if (const Canvas* key = set.find(size.prefix + "w_" + std::to_string(outlineOf(i)) + ".png")) {
            const bool pressed = i == first + 4;
            const Canvas* shown = pressed ? set.find(size.prefix + "w_on_" + std::to_string(outlineOf(i)) + ".png") : key;
            c.draw(*shown, (i - first) * pitch, 0, pitch, size.whiteHeight);
        }
    }
    const Canvas* black = set.find(size.prefix + "b.png");
    const Canvas* blackOn = set.find(size.prefix + "b_on.png");
    for (int i = first; i < 52 && (i - first) * pitch < width; ++i) {
        if (black && blackAfter(i)) {
            const float edge = (i - first + 1) * pitch;
            const float w = KeyPainter::blackWidth * scale;
            c.draw(i == first + 6 ? *blackOn : *black, edge - w / 2, 0, w, black->getHeight());
        }
    }
    return c;
}

Canvas ContactSheet::paint() const {
    // Lay the thumbnails out first, to know the sheet's height.
    struct Place {
        const PictureSet::Picture* picture;
        float x, y, w, h;
    };
    std::vector<Place> places;
    const KeyPainter::Size sizes[] = {{"nor_key_", 548, 190}, {"dou_key_", 238, 105}, {"pk_key_", 260, 114}};
    int y = margin;
    for (const auto& s : sizes) {
        y += s.whiteHeight + labelHeight + margin;
    }
    float x = margin, rowHeight = 0;
    y += labelHeight;
    std::string group;
    for (const PictureSet::Picture& p : set.getPictures()) {
        const float scale = std::min(1.0f, float(maxThumbHeight) / p.canvas.getHeight());
        const float w = p.canvas.getWidth() * scale, h = p.canvas.getHeight() * scale;
        const float cellWidth = std::max(w, text.measure(p.name, 15) + 6);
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
    int top = margin;
    for (const auto& s : sizes) {
        text.draw(sheet, s.prefix + " keyboard at zoom 1 and at 52 keys", margin, top + 18, 18, Rgba::hex(0xe0e0e0), TextPainter::Align::left);
        top += labelHeight;
        sheet.draw(keyboard(s, 21, 1.0f, 1280), margin, top);
        sheet.draw(keyboard(s, 0, 1280.0f / 6968, 1280), margin + 1280 + margin, top);
        top += s.whiteHeight + margin;
    }
    for (const Place& p : places) {
        checker(sheet, int(p.x), int(p.y), int(std::ceil(p.x + p.w)), int(std::ceil(p.y + p.h)));
        sheet.draw(p.picture->canvas, p.x, p.y, p.w, p.h);
        text.draw(sheet, p.picture->name, p.x, p.y + p.h + 18, 15, Rgba::hex(0xd8d8d8), TextPainter::Align::left);
    }
    return sheet;
}

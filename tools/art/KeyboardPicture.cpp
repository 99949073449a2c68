/*
 * Paints the visible part of a 52-white-key keyboard by placing ready-made key pictures side by
 * side. The two lookups turn a white key's index into its outline and into whether a black key
 * follows; paint uses them in two passes, white keys first and black keys over them. The key
 * pictures for the given size must already be in the set, because the lookups are dereferenced
 * unchecked.
 */
#include "tools/art/KeyboardPicture.h"

#include <array>
#include <cmath>

#include "tools/art/Palette.h"

// Keys 0, 1 and 51 are the irregular ends; from key 2 on, the pattern repeats every seven keys,
// starting at a C.
int KeyboardPicture::outlineOf(int white) {
    if (white == 0) return 2;
    if (white == 1) return 3;
    if (white == 51) return 4;
    static constexpr std::array<int, 7> octave = {2, 1, 3, 2, 1, 1, 3};
    return octave[(white - 2) % 7];
}

bool KeyboardPicture::blackAfter(int white) {
    if (white == 0) return true;
    if (white == 1 || white >= 50) return false;
    const int n = (white - 2) % 7;
    // The third and seventh keys of the octave, E and B, have no black key after them.
    return n != 2 && n != 6;
}

Canvas KeyboardPicture::paint(const PictureSet& set, const KeyPainter::Size& size, float keyNodeX, float scale,
                              int width) {
    Canvas c(width, size.whiteHeight);
    c.fill(Shape::rect(0, 0, width, size.whiteHeight), Palette::lacquerDeep());
    const float pitch = KeyPainter::whiteWidth * scale;
    // Skips keys wholly left of the picture: at -2844 and a pitch of 134 it gives 21, whose left
    // edge is at -30.
    const int first = std::max(0, int(-keyNodeX / pitch));
    const int pressedWhite = first + 3, pressedBlack = first + 6;
    for (int i = first; i < 52 && keyNodeX + i * pitch < width; ++i) {
        const std::string on = i == pressedWhite ? "w_on_" : "w_";
        c.draw(*set.find(size.prefix + on + std::to_string(outlineOf(i)) + ".png"), keyNodeX + i * pitch, 0, pitch,
               size.whiteHeight);
    }
    const Canvas& black = *set.find(size.prefix + "b.png");
    const Canvas& blackOn = *set.find(size.prefix + "b_on.png");
    const float w = KeyPainter::blackWidth * scale;
    // A second pass, since a black key straddles two white ones and would otherwise be overpainted
    // by the right-hand one.
    for (int i = first; i < 52 && keyNodeX + i * pitch < width; ++i) {
        if (blackAfter(i)) {
            c.draw(i == pressedBlack ? blackOn : black, keyNodeX + (i + 1) * pitch - w / 2, 0, w, black.getHeight());
        }
    }
    return c;
}

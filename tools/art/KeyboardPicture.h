#pragma once
// A keyboard put together from the key pictures the way the app lays it out: white
// keys at a pitch of 134 points, black keys centred on their white key's right edge,
// the whole stretched horizontally by the zoom.
#include "tools/art/Canvas.h"
#include "tools/art/KeyPainter.h"
#include "tools/art/PictureSet.h"

class KeyboardPicture {
public:
    // `keyNodeX` is the keyboard's left end relative to the picture's left edge
    // (zero or negative); one white and one black key are shown pressed.
    static Canvas paint(const PictureSet& set, const KeyPainter::Size& size, float keyNodeX, float scale, int width);

    // Outline picture number (1 … 4) of white key i, and whether a black key follows it.
    static int outlineOf(int white);
    static bool blackAfter(int white);
};

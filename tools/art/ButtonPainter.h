#pragma once
// The plates buttons are made of: lacquered dark plates with a gold edge, light
// discs for the list rows, and labelled pills. A pressed plate is darker and its
// light falls from below, so it reads as pushed in.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/TextPainter.h"

class ButtonPainter {
public:
    static Canvas plate(int w, int h, float radius, bool pressed);
    static Canvas disc(int size, bool pressed);
    // A pill with a word on it; `gold` picks the accent colour over the dark one.
    static Canvas pill(int w, int h, const std::string& word, bool gold, bool pressed, const TextPainter& font);
    // The colour icons take on plates: ivory, turning gold when pressed.
    static Paint iconPaint(bool pressed);
};

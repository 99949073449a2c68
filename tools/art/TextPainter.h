#pragma once
// Sets words into a canvas with one TrueType face, anti-aliased, at fractional
// positions. Text is UTF-8.
#include <string>
#include <vector>

#include "stb_truetype.h"
#include "tools/art/Canvas.h"

class TextPainter {
public:
    enum class Align { left, centre, right };

    // False (with a message on stderr naming the file) when the face cannot be read.
    bool load(const std::string& path);

    float measure(const std::string& text, float size) const;
    // `baseline` is the y of the text's baseline; `x` its left edge, centre or right
    // edge by `align`.
    void draw(Canvas& canvas, const std::string& text, float x, float baseline, float size, const Paint& paint,
              Align align = Align::centre) const;
    // Draws the text with its capitals' middle at `middle`, which is how labels centre.
    void drawCentred(Canvas& canvas, const std::string& text, float x, float middle, float size, const Paint& paint,
                     Align align = Align::centre) const;

private:
    static std::vector<int> codepoints(const std::string& text);

    std::vector<unsigned char> data;
    stbtt_fontinfo font{};
};

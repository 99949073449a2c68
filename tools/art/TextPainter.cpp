/*
 * Draws UTF-8 text onto a Canvas with stb_truetype. load() has to succeed before anything is
 * measured or drawn. After that, draw() measures the text to find its starting point, then renders
 * glyph by glyph and blends each pixel's coverage with the paint; drawCentred() only works out the
 * baseline.
 */
#include "tools/art/TextPainter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

bool TextPainter::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The font reader keeps pointing into these bytes instead of copying them, so data must stay
    // untouched while font is in use.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        std::fprintf(stderr, "ArtPainter: cannot read the font %s\n", path.c_str());
        return false;
    }
    return true;
}

std::vector<int> TextPainter::codepoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character takes, and the mask keeps its payload
        // bits. For c3 a9 the length is 2, c3 & 1f = 3, and (3 << 6) | 29 gives e9. Text that ends
        // in the middle of a character stops the inner loop early.
        const int length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        int cp = length == 1 ? c : c & (0x3f >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Adds up advances and kerning just as draw() moves its pen; the two must agree, or centred and
// right-aligned text drifts.
float TextPainter::measure(const std::string& text, float size) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, size);
    const std::vector<int> cps = codepoints(text);
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cps[i], &advance, &bearing);
        width += advance * scale;
        if (i + 1 < cps.size()) {
            width += stbtt_GetCodepointKernAdvance(&font, cps[i], cps[i + 1]) * scale;
        }
    }
    return width;
}

void TextPainter::draw(Canvas& canvas, const std::string& text, float x, float baseline, float size, const Paint& paint,
                       Align align) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, size);
    const float width = measure(text, size);
    float pen = align == Align::left ? x : align == Align::centre ? x - width / 2 : x - width;
    const std::vector<int> cps = codepoints(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        // The fraction goes into the glyph's rendering and the whole part into its position: a pen
        // at 10.3 renders shifted by 0.3 and is placed from column 10. Rounding instead would make
        // the letter spacing uneven.
        const float shiftX = pen - std::floor(pen), shiftY = baseline - std::floor(baseline);
        int w = 0, h = 0, left = 0, top = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, shiftX, shiftY, cps[i], &w, &h, &left, &top);
        // A blank glyph such as a space has no size, so the loops are skipped and the bitmap is
        // never read.
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                if (const unsigned char v = bitmap[row * w + col]) {
                    canvas.blend(int(std::floor(pen)) + left + col, int(std::floor(baseline)) + top + row, v / 255.0f,
                                 paint);
                }
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cps[i], &advance, &bearing);
        pen += advance * scale;
        if (i + 1 < cps.size()) {
            pen += stbtt_GetCodepointKernAdvance(&font, cps[i], cps[i + 1]) * scale;
        }
    }
}

// Centres the capitals on `middle`, not the whole line, so descenders hang lower. Size 28 around y
// = 30 puts the baseline at about 40.2.
void TextPainter::drawCentred(Canvas& canvas, const std::string& text, float x, float middle, float size,
                              const Paint& paint, Align align) const {
    // Liberation Sans capitals stand 0.729 em high.
    draw(canvas, text, x, middle + size * 0.729f / 2, size, paint, align);
}

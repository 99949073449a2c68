/*
 * Measures a line of text at once and turns it into a texture later. Initialising or changing the
 * text, font or size runs measure, which drops the old texture and sets the content size; the next
 * getTexture or draw then runs rasterise, once until the next measure. Both paths split the text
 * with splitIntoRuns, so the size measured and the picture drawn come from the same fonts. The
 * glyphs are white and take their colour from the quad's corners, so a new colour needs no new
 * texture.
 */
#include "stage/render/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "stage/core/Canvas.h"
#include "stage/platform/Log.h"
#include "stage/render/FontLibrary.h"

namespace stage {

namespace {

// A stretch of the text drawn with one font.
struct Run {
    TTF_Font* font;
    std::string text;
};

// Decodes one UTF-8 sequence at `at` and moves past it; malformed bytes read as U+FFFD.
char32_t nextCodePoint(const std::string& text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte's high bits give the length: 0xE2 starts three bytes. A stray continuation
    // byte such as 0x80 matches none and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        // Only one byte is skipped, so the next may start a valid sequence. Since `at` grows on
        // every call, the loop in splitIntoRuns ends.
        ++at;
        return 0xFFFD;
    }
    // The mask drops the length bits. For E2 82 AC it is 0x7F >> 3 = 0x0F, which leaves 2; the two
    // bytes after it add six bits each, giving 0x20AC.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return codePoint;
}

// Control characters stay with the primary font and start no search. When no fallback is found or
// it cannot be opened, the primary font draws whatever it has for the code point.
TTF_Font* fontFor(char32_t codePoint, TTF_Font* primary, int pixelSize) {
    if (codePoint < 0x20 || TTF_GlyphIsProvided32(primary, codePoint)) return primary;
    FontLibrary::Face fallback = FontLibrary::getInstance().findFaceFor(codePoint);
    TTF_Font* font = fallback.file.empty() ? nullptr : FontLibrary::getInstance().getFont(fallback, pixelSize);
    return font ? font : primary;
}

// Comparing pointers is enough, since FontLibrary gives one open font per face and size. If only
// the third character of "abあc" is missing from the primary font, the runs are "ab", "あ" and "c".
std::vector<Run> splitIntoRuns(const std::string& text, TTF_Font* primary, int pixelSize) {
    std::vector<Run> runs;
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        TTF_Font* font = fontFor(nextCodePoint(text, at), primary, pixelSize);
        if (runs.empty() || runs.back().font != font) runs.push_back({font, ""});
        runs.back().text.append(text, start, at - start);
    }
    return runs;
}

// The size renderRuns gives, without drawing a glyph.
Size measureRuns(const std::vector<Run>& runs) {
    int ascent = 0, descent = 0, width = 0;
    for (const Run& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
        int runWidth = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &runWidth, nullptr) == 0) width += runWidth;
    }
    return width > 0 ? Size(float(width), float(ascent + descent)) : Size();
}

// White glyphs on transparent pixels, the runs side by side on a common baseline.
SDL_Surface* renderRuns(const std::vector<Run>& runs) {
    int ascent = 0, descent = 0;
    std::vector<SDL_Surface*> pieces;
    for (const Run& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
        // A run that fails to render leaves a null here, which keeps `pieces` in step with `runs`;
        // it takes no width, as in measureRuns.
        pieces.push_back(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
    }
    int width = 0, height = ascent + descent;
    for (SDL_Surface* piece : pieces) {
        if (piece) width += piece->w;
    }
    SDL_Surface* whole =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    int x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]) continue;
        if (whole) {
            // Runs never overlap, so copying keeps the glyphs' own alpha untouched.
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            // Lowers a font with a smaller ascent onto the common baseline: with 15 for the line
            // and 12 for the run, the piece starts 3 pixels down.
            SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), pieces[i]->w, pieces[i]->h};
            SDL_BlitSurface(pieces[i], nullptr, whole, &at);
        }
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return whole;
}

}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontFamily, float fontSize) {
    return created(new Label(), [&](Label* label) { return label->initWithSystemFont(text, fontFamily, fontSize); });
}

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::~Label() = default;

bool Label::initWithSystemFont(const std::string& newText, const std::string& family, float size) {
    if (!init()) return false;
    text = newText;
    fontFamily = family;
    fontSize = size;
    measure();
    return true;
}

void Label::setString(const std::string& value) {
    if (value == text) return;
    text = value;
    measure();
}

void Label::setSystemFontName(const std::string& family) {
    if (family == fontFamily) return;
    fontFamily = family;
    measure();
}

void Label::setSystemFontSize(float size) {
    if (size == fontSize) return;
    fontSize = size;
    measure();
}

// The size is known at once; the glyphs are drawn when the text is first drawn, so a
// list of thousands of rows pays only for the rows it shows.
void Label::measure() {
    // The old state is cleared before the font is looked up, so a missing font leaves neither a
    // stale picture nor a stale size.
    texture = nullptr;
    rasterised = false;
    setContentSize(Size());
    TTF_Font* primary = primaryFont();
    if (!primary) {
        logWarning("Label: font \"%s\" missing; \"%s\" is not drawn", fontFamily.c_str(), text.c_str());
        return;
    }
    Size size = text.empty() ? Size() : measureRuns(splitIntoRuns(text, primary, pixelSize()));
    // Text without width still takes the font's line height, so an emptied label keeps a height.
    setContentSize(size.width > 0 ? size : Size(0, float(TTF_FontHeight(primary))));
}

float Label::measureWidth(const std::string& part) const {
    TTF_Font* primary = primaryFont();
    return primary && !part.empty() ? measureRuns(splitIntoRuns(part, primary, pixelSize())).width : 0;
}

Texture* Label::getTexture() const {
    if (!rasterised) rasterise();
    return texture.get();
}

void Label::rasterise() const {
    // Set before the work, so an empty string or a missing font is not tried again on each draw.
    rasterised = true;
    TTF_Font* primary = primaryFont();
    SDL_Surface* pixels = !primary || text.empty() ? nullptr : renderRuns(splitIntoRuns(text, primary, pixelSize()));
    if (pixels) texture = Texture::createWithSurface(pixels, "label \"" + text + "\"");
}

// Rounds to the nearest pixel but never below 1: 12.5 gives 13 and 0.4 gives 1.
int Label::pixelSize() const { return std::max(1, int(std::lround(fontSize))); }

// Asked anew each time rather than kept, so it follows the current family and size; the library's
// maps make repeats cheap.
TTF_Font* Label::primaryFont() const {
    FontLibrary& library = FontLibrary::getInstance();
    FontLibrary::Face face = library.findFace(fontFamily);
    return face.file.empty() ? nullptr : library.getFont(face, pixelSize());
}

void Label::draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    Texture* glyphs = getTexture();
    if (!glyphs) return;
    const Size& size = getContentSize();
    const Color3B& tint = getColor();
    // The products are computed as int, so they cannot overflow a byte before the division, which
    // rounds down: 200 * 128 / 255 gives 100.
    Color4B shade{uint8_t(textColor.r * tint.r / 255), uint8_t(textColor.g * tint.g / 255),
                  uint8_t(textColor.b * tint.b / 255), uint8_t(textColor.a * displayedOpacity / 255)};
    // Corners go bottom-left, bottom-right, top-left, top-right. Node y grows upwards and texture
    // y downwards, so the bottom corners take texture y 1.
    const Canvas::Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), Vec2(0, 1), shade},
        {nodeToWorld.apply(Vec2(size.width, 0)), Vec2(1, 1), shade},
        {nodeToWorld.apply(Vec2(0, size.height)), Vec2(0, 0), shade},
        {nodeToWorld.apply(Vec2(size.width, size.height)), Vec2(1, 0), shade},
    };
    canvas.drawQuad(glyphs, corners);
}

}  // namespace stage

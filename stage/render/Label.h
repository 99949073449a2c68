#pragma once
// One line of text in a system font, found by family name through fontconfig; code
// points the font lacks are drawn with another installed font that has them. The
// string is measured on each change of text, font or size and rasterised once after it,
// when it is first drawn, never per frame. The content size is the text's size in
// points. Anchored at its centre.
#include <string>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"
#include "stage/render/Texture.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace stage {

class Label : public Node {
public:
    // A font that cannot be found logs; such a label keeps its text but draws nothing.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontFamily, float fontSize);
    bool initWithSystemFont(const std::string& text, const std::string& fontFamily, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    void setSystemFontName(const std::string& family);
    const std::string& getSystemFontName() const { return fontFamily; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize; }
    // Multiplied with the node colour and opacity; white by default.
    void setTextColor(const Color4B& value) { textColor = value; }
    const Color4B& getTextColor() const { return textColor; }

    // The width `part` takes in this label's font and size, in points: where a caret after
    // that much of the text stands. 0 with a missing font.
    float measureWidth(const std::string& part) const;

    // The rasterised text (null for an empty string or a missing font), drawn on first use.
    Texture* getTexture() const;

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    Label();
    ~Label() override;

private:
    void measure();
    void rasterise() const;
    int pixelSize() const;
    TTF_Font* primaryFont() const;

    std::string text;
    std::string fontFamily;
    float fontSize = 12;
    Color4B textColor;
    mutable RefPtr<Texture> texture;
    mutable bool rasterised = false;
};

}  // namespace stage

#pragma once
// One line of text in a system font, found by family name through fontconfig; code
// points the font lacks are drawn with another installed font that has them. The
// string is rasterised once per change of text, font or size, never per frame. The
// content size is the text's size in points. Anchored at its centre.
#include <string>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"
#include "stage/render/Texture.h"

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

    // The rasterised text (null for an empty string or a missing font).
    Texture* getTexture() const { return texture.get(); }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    Label();
    ~Label() override;

private:
    void rasterise();

    std::string text;
    std::string fontFamily;
    float fontSize = 12;
    Color4B textColor;
    RefPtr<Texture> texture;
};

}  // namespace stage

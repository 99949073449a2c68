#pragma once
// One line of text in a system font. Its size is the text's unless one is given; the
// text is centred on it. The node colour tints the text colour.
#include <string>

#include "stage/core/RefPtr.h"
#include "stage/render/Label.h"
#include "stage/ui/Widget.h"

namespace stage {

class Text : public Widget {
public:
    static Text* create(const std::string& text = "", const std::string& fontName = "Arial", float fontSize = 24);

    void setString(const std::string& text);
    const std::string& getString() const { return label->getString(); }
    void setFontName(const std::string& family);
    const std::string& getFontName() const { return label->getSystemFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label->getSystemFontSize(); }
    void setTextColor(const Color4B& value);
    const Color4B& getTextColor() const { return label->getTextColor(); }

    // The label that draws the text.
    Label* getRenderer() const { return label.get(); }

protected:
    Text() = default;
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize);
    void updateRenderers() override;
    void drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    void textChanged();

    RefPtr<Label> label;
};

}  // namespace stage

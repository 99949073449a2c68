/*
 * Keeps a widget and the label it draws in step. Changes to the string or the font reach the label
 * first, then textChanged() passes the label's new size to the widget and places the label again.
 * The text colour does not affect the size, so it goes straight to the label.
 */
#include "stage/ui/Text.h"

namespace stage {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return created(new Text(), [&](Text* widget) { return widget->initWithText(text, fontName, fontSize); });
}

bool Text::initWithText(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    label = Label::createWithSystemFont(text, fontName, fontSize);
    if (!label) return false;
    textChanged();
    return true;
}

void Text::setString(const std::string& text) {
    label->setString(text);
    textChanged();
}

void Text::setFontName(const std::string& family) {
    label->setSystemFontName(family);
    textChanged();
}

void Text::setFontSize(float size) {
    label->setSystemFontSize(size);
    textChanged();
}

void Text::setTextColor(const Color4B& value) { label->setTextColor(value); }

void Text::textChanged() {
    adaptSize(label->getContentSize());
    updateRenderers();
}

// Centred at its own size: text is not stretched.
void Text::updateRenderers() {
    // There is no label until initWithText() has got past Widget::init(); a call before that has
    // nothing to place.
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A 200 by 40 box puts the label's centre at (100, 20).
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    label->setColor(getColor());
}

void Text::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    label->visit(canvas, nodeToWorld, parentOpacity);
}

// The string and font travel through create(); the text colour follows in copyPropertiesFrom().
Widget* Text::createCloneInstance() const { return Text::create(getString(), getFontName(), getFontSize()); }

void Text::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    setTextColor(static_cast<const Text&>(model).getTextColor());
}

}  // namespace stage

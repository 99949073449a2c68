/*
 * Shows a touchable widget through up to three sprites, one for each look. The picture setters
 * pass through load(), which replaces a look's sprite, and end in updateRenderers(), which
 * stretches the sprites and picks the visible ones from the widget's state and the two image
 * switches. drawRenderers() makes no choice of its own, so a change to a look or a switch shows
 * properly only after updateRenderers() has run.
 */
#include "stage/ui/Button.h"

namespace stage {

Button* Button::create(const Picture& normalPicture, const Picture& pressedPicture, const Picture& disabledPicture) {
    Button* button = initialised(new Button());
    if (!button) return nullptr;
    button->setNormalPicture(normalPicture);
    button->setPressedPicture(pressedPicture);
    button->setDisabledPicture(disabledPicture);
    return button;
}

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
}

bool Button::setNormalPicture(const Picture& picture) {
    bool found = load(normal, picture);
    // Only the normal picture sets the size; without a sprite the button keeps the size it had.
    if (normal.sprite) adaptSize(normal.sprite->getContentSize());
    updateRenderers();
    return found;
}

bool Button::setPressedPicture(const Picture& picture) {
    bool found = load(pressed, picture);
    updateRenderers();
    return found;
}

bool Button::setDisabledPicture(const Picture& picture) {
    bool found = load(disabled, picture);
    updateRenderers();
    return found;
}

// The old sprite goes before the lookup, so a picture that is not found leaves the look blank
// instead of showing the previous one. An empty picture is a valid request and returns true.
bool Button::load(Look& look, const Picture& picture) {
    look.picture = picture;
    look.sprite = nullptr;
    if (picture.isEmpty()) return true;
    SpriteFrame* frame = picture.find();
    if (!frame) return false;
    look.sprite = Sprite::createWithSpriteFrame(frame);
    return look.sprite != nullptr;
}

void Button::setNormalImageVisible(bool value) {
    normalImageVisible = value;
    updateRenderers();
}

void Button::setPressedImageVisible(bool value) {
    pressedImageVisible = value;
    updateRenderers();
}

void Button::updateRenderers() {
    bool showDisabled = !isEnabled() && disabled.sprite;
    bool showPressed = isEnabled() && isHighlighted() && pressed.sprite;
    // A state without a picture of its own counts as idle: a disabled button with no disabled
    // sprite shows what the switches say.
    bool idle = !showDisabled && !showPressed;
    place(normal.sprite.get(), idle && normalImageVisible);
    place(pressed.sprite.get(), showPressed || (idle && pressedImageVisible));
    place(disabled.sprite.get(), showDisabled);
}

void Button::place(Sprite* sprite, bool shown) {
    if (!sprite) return;
    stretchOver(*sprite);
    sprite->setVisible(shown);
}

void Button::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    for (Sprite* sprite : {normal.sprite.get(), pressed.sprite.get(), disabled.sprite.get()})
        if (sprite) sprite->visit(canvas, nodeToWorld, parentOpacity);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const Button& button = static_cast<const Button&>(model);
    normalImageVisible = button.normalImageVisible;
    pressedImageVisible = button.pressedImageVisible;
    // Copying a look shares the model's sprite, so the loop below must replace it before
    // updateRenderers() stretches or hides anything.
    normal = button.normal;
    pressed = button.pressed;
    disabled = button.disabled;
    // The copy draws with sprites of its own, on the same frames.
    for (Look* look : {&normal, &pressed, &disabled})
        if (look->sprite) look->sprite = Sprite::createWithSpriteFrame(look->sprite->getSpriteFrame());
    updateRenderers();
}

}  // namespace stage

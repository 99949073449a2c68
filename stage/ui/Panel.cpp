/*
 * Draws a box's background beneath its children: the fill colour first, then the picture's sprite
 * over it. The picture description and the sprite made from it are separate, so a lookup that
 * fails keeps the description but leaves no sprite to draw.
 */
#include "stage/ui/Panel.h"

#include "stage/render/SpriteFrame.h"

namespace stage {

Panel* Panel::create() { return initialised(new Panel()); }

bool Panel::setBackgroundPicture(const Picture& value) {
    picture = value;
    // The old sprite goes before the lookup, so it never outlasts its picture. An empty picture
    // just clears the background and counts as success.
    sprite = nullptr;
    if (picture.isEmpty()) return true;
    SpriteFrame* frame = picture.find();
    if (frame) sprite = Sprite::createWithSpriteFrame(frame);
    updateRenderers();
    return sprite != nullptr;
}

void Panel::updateRenderers() {
    if (sprite) stretchOver(*sprite);
}

void Panel::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    if (backgroundColor) {
        // Multiplies before dividing: channel 200 under tint 128 gives 25600 / 255 = 100.
        const Color3B& tint = getColor();
        Color4B fill{static_cast<uint8_t>(backgroundColor->r * tint.r / 255),
                     static_cast<uint8_t>(backgroundColor->g * tint.g / 255),
                     static_cast<uint8_t>(backgroundColor->b * tint.b / 255),
                     static_cast<uint8_t>(backgroundColor->a * parentOpacity / 255)};
        fillRect(canvas, nodeToWorld, Rect(Vec2(), getContentSize()), fill);
    }
    if (sprite) sprite->visit(canvas, nodeToWorld, parentOpacity);
}

Widget* Panel::createCloneInstance() const { return Panel::create(); }

void Panel::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const Panel& panel = static_cast<const Panel&>(model);
    backgroundColor = panel.backgroundColor;
    picture = panel.picture;
    // The copy gets its own sprite on the model's frame, without a second lookup.
    sprite = panel.sprite ? Sprite::createWithSpriteFrame(panel.sprite->getSpriteFrame()) : nullptr;
    updateRenderers();
}

}  // namespace stage

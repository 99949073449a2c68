/*
 * Shows one picture through a sprite stretched over the widget's box. Setting a picture or copying
 * a model replaces the sprite, then stretches the new one; without a sprite, stretching and
 * drawing do nothing.
 */
#include "stage/ui/ImageView.h"

#include "stage/render/SpriteFrame.h"

namespace stage {

ImageView* ImageView::create(const Picture& picture) {
    ImageView* image = initialised(new ImageView());
    if (!image) return nullptr;
    image->setPicture(picture);
    return image;
}

ImageView::ImageView() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool ImageView::setPicture(const Picture& value) {
    picture = value;
    // Dropped before the lookup, so a failed one leaves nothing of the former picture. An empty
    // picture returns true and leaves the box as it was.
    sprite = nullptr;
    if (picture.isEmpty()) return true;
    SpriteFrame* frame = picture.find();
    if (frame) sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite) adaptSize(sprite->getContentSize());
    updateRenderers();
    return sprite != nullptr;
}

void ImageView::updateRenderers() {
    if (sprite) stretchOver(*sprite);
}

void ImageView::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    if (sprite) sprite->visit(canvas, nodeToWorld, parentOpacity);
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const ImageView& image = static_cast<const ImageView&>(model);
    picture = image.picture;
    // A sprite of its own, made from the model's frame without another lookup.
    sprite = image.sprite ? Sprite::createWithSpriteFrame(image.sprite->getSpriteFrame()) : nullptr;
    updateRenderers();
}

}  // namespace stage

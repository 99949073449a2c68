/*
 * Builds sprite frames through two factories, with createWithTexture covering the whole picture,
 * and settles the original size in the constructor.
 */
#include "stage/render/SpriteFrame.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    return created(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(Vec2(), texture->getContentSize()));
}

// An original size with either side zero or negative gives way to the rectangle's: 0x40 over a
// 30x20 rectangle becomes 30x20.
SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : texture(texture),
      rect(rect),
      rotated(rotated),
      offset(offset),
      originalSize(originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size) {}

}  // namespace stage

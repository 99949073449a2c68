/*
 * Builds sprite frames whose fields are fixed at construction; both factories end in the one
 * constructor, which settles the original size.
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

// Both sides of the given original size must be above zero for it to count; 0x50, for example,
// falls back to the rectangle's own size.
SpriteFrame::SpriteFrame(Texture* sheet, const Rect& area, bool givenRotated, Vec2 shift, Size givenOriginalSize)
    : texture(sheet),
      rect(area),
      rotated(givenRotated),
      offset(shift),
      originalSize(givenOriginalSize.width > 0 && givenOriginalSize.height > 0 ? givenOriginalSize : area.size) {}

}  // namespace stage

#pragma once
// A picture cut from a texture: the rectangle it occupies in the texture's pixels
// (origin at the top left), whether it is stored turned a quarter clockwise, and, for
// trimmed pictures, the size of the untrimmed original and the trimmed rectangle's
// offset from the original's centre (y up). Holds a reference to its texture.
#include "stage/core/Geometry.h"
#include "stage/core/Ref.h"
#include "stage/core/RefPtr.h"
#include "stage/render/Texture.h"

namespace stage {

class SpriteFrame : public Ref {
public:
    // `rect` is the picture's upright size; a rotated picture occupies rect's height by
    // its width in the texture. An empty originalSize means untrimmed (rect's size).
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return texture.get(); }
    const Rect& getRect() const { return rect; }
    bool isRotated() const { return rotated; }
    Vec2 getOffset() const { return offset; }
    const Size& getOriginalSize() const { return originalSize; }

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture> texture;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

}  // namespace stage

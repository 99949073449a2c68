/*
 * Resolves a picture by its source: a frame name goes to the sprite frame cache, a file name to
 * the texture cache, whose texture is then wrapped in a sprite frame.
 */
#include "stage/ui/Picture.h"

#include "stage/platform/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace stage {

SpriteFrame* Picture::find() const {
    SpriteFrame* found = nullptr;
    if (source == Source::Frame) {
        found = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    } else if (Texture* texture = TextureCache::getInstance().getTexture(name)) {
        found = SpriteFrame::createWithTexture(texture);
    }
    if (!found)
        logWarning("Picture: no %s \"%s\"", source == Source::Frame ? "sprite frame" : "image file", name.c_str());
    return found;
}

}  // namespace stage

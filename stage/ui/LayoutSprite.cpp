#include "stage/ui/LayoutSprite.h"

namespace stage {

LayoutSprite* LayoutSprite::create() {
    LayoutSprite* sprite = new LayoutSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace stage

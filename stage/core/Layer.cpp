/*
 * Makes a node that takes the visible size once, at init, and scales about its centre.
 */
#include "stage/core/Layer.h"

#include "stage/core/SceneManager.h"

namespace stage {

Layer* Layer::create() { return initialised(new Layer()); }

bool Layer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setAnchorHonoured(false);
    setContentSize(SceneManager::getInstance().getVisibleSize());
    return true;
}

}  // namespace stage

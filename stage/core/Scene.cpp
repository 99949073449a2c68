/*
 * Makes a scene as large as the visible area, placed by its origin despite its central anchor.
 */
#include "stage/core/Scene.h"

#include "stage/core/SceneManager.h"

namespace stage {

Scene* Scene::create() { return initialised(new Scene()); }

bool Scene::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setAnchorHonoured(false);
    setContentSize(SceneManager::getInstance().getVisibleSize());
    return true;
}

}  // namespace stage

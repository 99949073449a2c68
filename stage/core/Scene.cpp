#include "stage/core/Scene.h"

#include "stage/core/SceneManager.h"

namespace stage {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setAnchorHonoured(false);
    setContentSize(SceneManager::getInstance().getVisibleSize());
    return true;
}

}  // namespace stage

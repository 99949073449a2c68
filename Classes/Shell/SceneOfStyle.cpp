/*
 * Makes the start menu for SceneStyle::Start and the play scene for any other value.
 */
#include "Classes/Common/SceneStyle.h"

#include "Classes/Shell/GameScene.h"
#include "Classes/Shell/StartScene.h"

stage::Scene* createSceneOf(SceneStyle style) {
    return style == SceneStyle::Start ? StartScene::createScene() : GameScene::createScene();
}

/*
 * Builds a scene around one play screen chosen by the stored layout index and passes the back key
 * on to the host. init copies the stored index into curIndex, adds the matching layer and attaches
 * the key listener. A key release then finds that layer again through the name that belongs to
 * curIndex, so the two switch tables have to stay in step.
 */
#include "Classes/Shell/GameScene.h"

#include "Classes/Common/BackKey.h"
#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/SingleLayer.h"
#include "Classes/Settings/UserData.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"

int curIndex = 1;

namespace {

// Every panel over a play screen carries this name while it is open.
constexpr const char* kPanelName = "haveWindows";

stage::Node* createScreen(int index) {
    switch (index) {
        case 0: return PkLayer::create();
        case 1: return SingleLayer::create();
        case 2: return DoubleLayer::create();
        default: return nullptr;
    }
}

// Each string has to equal the node name its screen carries, otherwise the lookup on a key release
// finds nothing and the back key is ignored.
const char* screenName(int index) {
    switch (index) {
        case 0: return "PkLayer";
        case 1: return "SingleLayer";
        case 2: return "DoubleLayer";
        default: return nullptr;
    }
}

}  // namespace

GameScene* GameScene::createScene() { return initialised(new GameScene()); }

bool GameScene::init() {
    if (!Scene::init()) return false;
    curIndex = UserData::getInstance()->getCurIndex();
    // An index outside 0..2 gives null: the scene still starts, but empty.
    if (stage::Node* screen = createScreen(curIndex)) addChild(screen);
    stage::KeyboardListener* listener = stage::KeyboardListener::create();
    listener->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
    return true;
}

void GameScene::onKeyReleased(int keyCode) {
    const char* givenName = screenName(curIndex);
    stage::Node* screen = givenName ? getChildByName(givenName) : nullptr;
    if (!screen || !isBackKey(keyCode) || screen->getChildByName(kPanelName)) return;
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::keyBackClick.name);
}

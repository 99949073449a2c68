/*
 * Builds the start menu from a background picture and a layout file, and turns a button release or
 * the back key into a change to the play screen. Each button found carries its layout index as its
 * tag, so one handler serves them all. That handler stores the index before it asks for the scene
 * change, because a new GameScene reads its layout from the preferences.
 */
#include "Classes/Shell/StartScene.h"

#include "Classes/Common/BackKey.h"
#include "Classes/Common/GameManager.h"
#include "Classes/Common/LayoutRoot.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Shell/GameScene.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Widget.h"

namespace {

constexpr int kLayoutRootTag = 111;
constexpr int kEndedInside = 2;

// A widget's name in the layout file and the index it selects; two names may share one index.
struct MenuButton {
    const char* name;
    int layoutIndex;
};
// In the order the handlers are attached.
constexpr MenuButton kButtons[] = {
    {"Button_1", 0}, {"Button_8", 0}, {"Button_2", 1}, {"Button_9", 1}, {"Button_3", 2}, {"Button_10", 2},
};

}  // namespace

stage::Scene* StartScene::createScene() {
    stage::Scene* scene = stage::Scene::create();
    if (!scene) return nullptr;
    if (StartScene* layer = StartScene::create()) scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() { return initialised(new StartScene()); }

bool StartScene::init() {
    if (!Layer::init()) return false;
    if (stage::Sprite* background = stage::Sprite::create(kBackgroundPicture)) {
        background->setAnchorPoint({0, 0});
        background->setPosition(0, 0);
        addChild(background);
    }
    if (stage::Node* root = addLayoutRoot(this, "StartScene.csb", kLayoutRootTag)) {
        for (const MenuButton& button : kButtons) {
            auto* widget = dynamic_cast<stage::Widget*>(root->getChildByName(button.name));
            // Covers both a missing child and one that is no widget; the remaining buttons are
            // still wired up.
            if (!widget) continue;
            widget->addTouchEventListener([this](stage::Ref* sender, int phase) { menuStartCallBack(sender, phase); });
            widget->setTag(button.layoutIndex);
        }
    }
    stage::KeyboardListener* listener = stage::KeyboardListener::create();
    listener->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::showInterstitialGame.name);
    return true;
}

void StartScene::menuStartCallBack(stage::Ref* sender, int phase) {
    if (phase != kEndedInside) return;
    // The cast relies on init attaching this handler to widgets only. Button_9, for example, was
    // tagged 1 and so selects the single layout.
    curIndex = static_cast<stage::Node*>(sender)->getTag();
    UserData::getInstance()->setCurIndex(curIndex);
    GameManager::getInstance()->playBtnEffect();
    GameManager::getInstance()->changeScene(SceneStyle::Game);
}

void StartScene::onKeyReleased(int keyCode) {
    // Writes no index: the new scene loads the stored one itself.
    if (isBackKey(keyCode)) GameManager::getInstance()->changeScene(SceneStyle::Game);
}

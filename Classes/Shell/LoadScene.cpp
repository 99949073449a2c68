#include "Classes/Shell/LoadScene.h"

#include <iterator>
#include <string>

#include "Classes/Common/GameManager.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Shell/StartScene.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/actions/CallFunction.h"
#include "stage/actions/Delay.h"
#include "stage/actions/Sequence.h"
#include "stage/core/RefPtr.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace {

// By index: the completions say which sheet they belong to by this index.
constexpr const char* kSheetNames[] = {"gameLayer", "pianoKey", "starLayer"};
constexpr int kSheetCount = 3;
constexpr float kPauseAfterLoading = 2.0f;
constexpr const char* kLoadingPicture = "loading.jpg";

// One key sample decoded per frame while the loading picture shows (88 frames, well
// inside its two seconds), so the first press of a key never waits for its decode.
void preloadSample(size_t index) {
    if (index >= std::size(keySoundNames)) return;
    stage::SoundPlayer::getInstance().preloadEffect(keySoundNames[index]);
    stage::SceneManager::getInstance().runOnMainThread([index] { preloadSample(index + 1); });
}

}  // namespace

stage::Scene* LoadScene::createScene() {
    stage::Scene* scene = stage::Scene::create();
    if (!scene) return nullptr;
    if (LoadScene* layer = LoadScene::create()) scene->addChild(layer);
    return scene;
}

LoadScene* LoadScene::create() { return initialised(new LoadScene()); }

bool LoadScene::init() {
    if (!Layer::init()) return false;
    loadedCount = 0;
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();
    if (stage::Sprite* picture = stage::Sprite::create(kLoadingPicture)) {
        picture->setPosition(shown.width / 2, shown.height / 2);
        addChild(picture);
    }
    scheduleUpdate();
    UserData::getInstance()->isHaveSaveFile();
    // Through the action system, so the requests go out once the scene runs.
    runAction(
        stage::Sequence::create({stage::Delay::create(0), stage::CallFunction::create([this] { preloadResource(); })}));
    return true;
}

void LoadScene::preloadResource() {
    // From the next frame on, so this one shows the loading picture at once.
    stage::SceneManager::getInstance().runOnMainThread([] { preloadSample(0); });
    for (int index = 0; index < kSheetCount; ++index) {
        // Keeps the layer alive until its completion has run, even if the scene goes first.
        stage::RefPtr<LoadScene> self(this);
        stage::TextureCache::getInstance().loadTextureAsync(
            std::string(kSheetNames[index]) + ".png",
            [self, index](stage::Texture* texture) { self->preloadPlistCallBack(texture, index); });
    }
    // Decoded and uploaded now, the background is not decoded beside everything else
    // once the key samples are in; the start screen finds it cached. The pause waits
    // for the sheets only.
    stage::TextureCache::getInstance().loadTextureAsync(StartScene::kBackgroundPicture, [](stage::Texture*) {});
}

void LoadScene::preloadPlistCallBack(stage::Texture* texture, int index) {
    const std::string frameList = std::string(kSheetNames[index]) + ".plist";
    if (texture) {
        stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(frameList, texture);
    } else {
        stage::logWarning("LoadScene: no picture for %s, its frames are left out", frameList.c_str());
    }
    ++loadedCount;
}

void LoadScene::update(float /*dt*/) {
    if (loadedCount < kSheetCount) return;
    unscheduleUpdate();
    runAction(stage::Sequence::create(
        {stage::Delay::create(kPauseAfterLoading), stage::CallFunction::create([this] { loadingFinished(); })}));
}

void LoadScene::loadingFinished() {
    // Shown once per run: its picture goes with this scene instead of staying cached.
    stage::TextureCache::getInstance().removeTexture(kLoadingPicture);
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::showEnterAd.name);
    GameManager::getInstance()->changeScene(SceneStyle::Game);
}

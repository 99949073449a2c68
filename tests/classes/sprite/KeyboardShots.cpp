// Renders one keyboard with the real key pictures, a few keys held, at zoom 1 and at the
// smallest zoom (all 52 white keys across), into two PNG files:
//   keyboard_shots <Resources folder> <output folder>
// Needs the real sheet, so it is a program to run by hand, not a test.
#include <cstdio>
#include <memory>
#include <string>

#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/ColorLayer.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace {

using stage::TouchPhase;
using stage::Vec2;

constexpr float kSmallestZoom = 0.1836969f;

PianoKeyLayer* buildKeyboard(stage::Scene* scene) {
    PianoKeyLayer* layer = PianoKeyLayer::create();
    layer->setNormalName1("nor_key_w_2.png");
    layer->setSelectName1("nor_key_w_on_2.png");
    layer->setNormalName2("nor_key_w_3.png");
    layer->setSelectName2("nor_key_w_on_3.png");
    layer->setNormalName3("nor_key_w_1.png");
    layer->setSelectName3("nor_key_w_on_1.png");
    layer->setNormalName4("nor_key_w_4.png");
    layer->setSelectName4("nor_key_w_on_4.png");
    layer->setNormalNameB("nor_key_b.png");
    layer->setSelectNameB("nor_key_b_on.png");
    layer->setBlackKeyPosY(190);
    layer->addPianoKey();
    scene->addChild(layer);
    return layer;
}

// Holds keys with one finger each, given in key-node space, then draws and saves.
bool shoot(PianoKeyLayer* layer, const std::vector<Vec2>& fingers, const std::string& path,
           stage::OffscreenView& view) {
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    std::vector<stage::TouchPoint> points;
    for (size_t i = 0; i < fingers.size(); ++i)
        points.push_back({int(i), layer->getKeyNode()->convertToWorldSpace(fingers[i])});
    manager.getEventDispatcher().dispatchTouches(TouchPhase::Began, points);
    manager.step(0);
    bool saved = view.savePng(path);
    manager.getEventDispatcher().dispatchTouches(TouchPhase::Ended, points);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Resources folder> <output folder>\n", argv[0]);
        return 2;
    }
    std::string output = argv[2];
    stage::FileLocator::getInstance().setDefaultRoot(argv[1]);
    stage::FileLocator::getInstance().setResolutionFolders({"fonts", "res/picture"});
    if (!stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile("pianoKey.plist")) return 1;

    RecordingSoundPlayer silent;
    stage::SoundPlayer::setInstance(&silent);
    stage::PreferenceStore::getInstance().setFilePath("");
    UserData::getInstance()->setTextVist(true);

    std::unique_ptr<stage::OffscreenView> view = stage::OffscreenView::create(1280, 720);
    if (!view) return 1;
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    manager.setView(view.get());
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::ColorLayer::create(stage::Color3B{48, 44, 52}, 255));
    manager.runWithScene(scene);
    manager.step(0);
    PianoKeyLayer* layer = buildKeyboard(scene);

    // Around middle C: C4 and E4, and F#4 on the edge between F4 and G4.
    layer->setKeyNodePos(Vec2(-134.0f * 21, 0));
    bool ok = shoot(layer, {{134.0f * 23 + 67, 100}, {134.0f * 25 + 67, 100}, {134.0f * 27, 400}},
                    output + "/keyboard-zoom1.png", *view);

    // The whole keyboard: C1 and E1, C4 with C#4, and the top C.
    layer->setKeyNodeScale(kSmallestZoom);
    layer->setKeyNodePos(Vec2(0, 0));
    ok = shoot(layer,
               {{134.0f * 2 + 67, 100},
                {134.0f * 4 + 67, 100},
                {134.0f * 23 + 67, 100},
                {134.0f * 24, 400},
                {134.0f * 51 + 67, 100}},
               output + "/keyboard-zoom-min.png", *view) &&
         ok;

    manager.reset();
    stage::SoundPlayer::setInstance(nullptr);
    return ok ? 0 : 1;
}

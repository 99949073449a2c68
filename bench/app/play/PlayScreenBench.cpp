// What a frame of each play screen costs with ten fingers down and gliding a little on
// their keys, a recording running (blinking button, time text) and the gift poll on:
// drawn by the software renderer into an offscreen 1280 × 720 view, and without
// drawing (touch dispatch, timers, updates and actions only). Prints the mean per
// frame and, as counters, the median and the 99th percentile. The renderer redraws only
// what changed since the frame before, so a frame whose keyboards scroll by a pixel,
// which redraws all of them, is measured beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/SingleLayer.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/ui/Widget.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFingers = 10;

void setUpApp() {
    static bool done = false;
    if (done) return;
    done = true;
    stage::FileLocator& locator = stage::FileLocator::getInstance();
    locator.setDefaultRoot(GLISSANDO_RESOURCES_DIR);
    locator.addSearchPath("res");
    locator.setResolutionFolders({"fonts", "res/sounds", "res/picture", "res/picture/ask"});
    // In memory: the screens write their positions on every change.
    stage::PreferenceStore::getInstance().setFilePath("");
    UserData::getInstance()->isHaveSaveFile();
    for (const char* sheet : {"gameLayer", "pianoKey", "starLayer"}) {
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(std::string(sheet) + ".png");
        stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist", texture);
    }
}

stage::Layer* makeScreen(int which) {
    switch (which) {
        case 0: return PkLayer::create();
        case 1: return SingleLayer::create();
        default: return DoubleLayer::create();
    }
}

// Half the fingers on each keyboard of a two-keyboard screen, at the keys' front ends.
std::vector<stage::TouchPoint> fingersFor(int which) {
    std::vector<stage::TouchPoint> fingers;
    for (int i = 0; i < kFingers; ++i) {
        const bool upper = which != 1 && i >= kFingers / 2;
        const float y = !upper ? 40.0f : which == 0 ? 680.0f : 366.0f;
        fingers.push_back({i, stage::Vec2(70.0f + 128.0f * static_cast<float>(i % 10), y)});
    }
    return fingers;
}

void startRecording(stage::Node* screen) {
    stage::Node* bar = screen->getChildByTag(111)->getChildByName("Image_1");
    auto* button = static_cast<stage::Widget*>(bar->getChildByName("Button_record"));
    const stage::Size size = button->getContentSize();
    const stage::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    stage::EventDispatcher& dispatcher = stage::SceneManager::getInstance().getEventDispatcher();
    dispatcher.touchDown(99, centre);
    dispatcher.touchUp(99, centre);
}

// Keys shown pressed, to show the fingers landed on keys.
double heldKeys(stage::Node* screen) {
    size_t held = 0;
    for (const char* name : {"keyLayer1", "keyLayer2"}) {
        auto* keyboard = dynamic_cast<PianoKeyLayer*>(screen->getChildByName(name));
        if (!keyboard) continue;
        for (const auto& key : keyboard->getKeys()) held += key->isSelected();
    }
    return static_cast<double>(held);
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void measureFrames(benchmark::State& state, int which, bool drawn, bool scrolling) {
    stage::LogCapture quiet(true);
    // Presses cost nothing here: the figures are the scene's, not the mixer's.
    RecordingSoundPlayer sounds;
    stage::SoundPlayer::setInstance(&sounds);
    setUpApp();
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    manager.reset();
    std::unique_ptr<stage::OffscreenView> view = drawn ? stage::OffscreenView::create(1280, 720) : nullptr;
    manager.setView(view.get());

    stage::Scene* scene = stage::Scene::create();
    scene->addChild(makeScreen(which));
    manager.runWithScene(scene);
    manager.step(kFrame);
    stage::Node* screen = scene->getChildren().front().get();
    startRecording(screen);
    std::vector<stage::TouchPoint> fingers = fingersFor(which);
    stage::EventDispatcher& dispatcher = manager.getEventDispatcher();
    dispatcher.dispatchTouches(stage::TouchPhase::Began, fingers);
    manager.step(kFrame);

    std::vector<stage::Node*> keyboards;
    for (const char* name : {"keyLayer1", "keyLayer2"}) {
        if (stage::Node* keyboard = screen->getChildByName(name); keyboard && scrolling) keyboards.push_back(keyboard);
    }
    std::vector<double> frameMs;
    float wiggle = 2;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (stage::TouchPoint& finger : fingers) finger.location.x += wiggle;
        for (stage::Node* keyboard : keyboards) keyboard->setPositionX(keyboard->getPositionX() + wiggle / 2);
        wiggle = -wiggle;
        dispatcher.dispatchTouches(stage::TouchPhase::Moved, fingers);
        manager.step(kFrame);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p50_ms"] = percentile(frameMs, 0.50);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["held_keys"] = heldKeys(screen);
    dispatcher.dispatchTouches(stage::TouchPhase::Ended, fingers);
    manager.reset();
    manager.setView(nullptr);
    stage::SoundPlayer::setInstance(nullptr);
}

void playScreenFrame(benchmark::State& state) {
    measureFrames(state, static_cast<int>(state.range(0)), state.range(1) != 0, false);
}

void scrollingScreenFrame(benchmark::State& state) {
    measureFrames(state, static_cast<int>(state.range(0)), true, true);
}

}  // namespace

// screen: 0 duel, 1 single, 2 double (the layout index); drawn: 1 with the software renderer.
BENCHMARK(playScreenFrame)
    ->ArgNames({"screen", "drawn"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
// The same screens drawn, their keyboards a pixel to the side each frame.
BENCHMARK(scrollingScreenFrame)->ArgName("screen")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// What the app pays per frame, per touch event and per preference change. The
// preference file goes to the working directory: a real disk, like the user's data folder.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "stage/core/Canvas.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/Log.h"
#include "stage/platform/PreferenceStore.h"

using namespace stage;

namespace {

// Draws nowhere, so a frame costs the graph walk alone.
class NullView : public View {
public:
    Size getFrameSize() const override { return {1280, 720}; }
    Canvas& beginFrame() override { return canvas; }
    void endFrame() override {}

private:
    struct : Canvas {
        void drawQuad(Texture*, const Vertex (&)[4]) override {}
    } canvas;
};

// A scene shaped like a play screen: a few layers holding 88 keys each, a listener per layer.
Scene* buildScene(int layers) {
    SceneManager& manager = SceneManager::getInstance();
    manager.reset();
    Scene* scene = Scene::create();
    for (int l = 0; l < layers; ++l) {
        Node* layer = Node::create();
        layer->setContentSize(Size(1280, 260));
        for (int k = 0; k < 88; ++k) {
            Node* key = Node::create();
            key->setPosition(static_cast<float>(k) * 24.0f, 0);
            layer->addChild(key, k < 52 ? 0 : 1, k);
        }
        auto* listener = TouchAllAtOnceListener::create();
        listener->onTouchesMoved = [layer](const std::vector<Touch*>& touches) {
            for (Touch* t : touches) benchmark::DoNotOptimize(layer->convertTouchToNodeSpace(t));
        };
        manager.getEventDispatcher().addListener(listener, layer);
        scene->addChild(layer);
    }
    manager.runWithScene(scene);
    manager.step(0);
    return scene;
}

void sceneStep(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    NullView view;
    SceneManager::getInstance().setView(&view);
    for (auto _ : state) SceneManager::getInstance().step(1.0f / 60);
    SceneManager::getInstance().reset();
}
BENCHMARK(sceneStep)->Arg(1)->Arg(2);

void touchMoveDispatch(benchmark::State& state) {
    buildScene(2);
    EventDispatcher& input = SceneManager::getInstance().getEventDispatcher();
    std::vector<TouchPoint> fingers;
    fingers.reserve(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) fingers.push_back({i, Vec2(100.0f * static_cast<float>(i), 100)});
    input.dispatchTouches(TouchPhase::Began, fingers);
    float x = 0;
    for (auto _ : state) {
        for (TouchPoint& f : fingers) f.location.x += (x += 0.01f);
        input.dispatchTouches(TouchPhase::Moved, fingers);
    }
    SceneManager::getInstance().reset();
}
BENCHMARK(touchMoveDispatch)->Arg(1)->Arg(5);

// A drag in the settings panel: one setter and one flush per move event.
void preferenceSetAndFlush(benchmark::State& state) {
    std::string file = (std::filesystem::current_path() / "stage_bench_prefs.xml").string();
    PreferenceStore& store = PreferenceStore::getInstance();
    store.setFilePath(file);
    for (const char* key :
         {"curIndex", "single", "double1", "double2", "pk1", "pk2", "scale", "text", "volume", "first", "gift"})
        store.setFloat(key, 1.0f);
    float value = 0;
    for (auto _ : state) {
        store.setFloat("single", value += 0.001f);
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    store.setFilePath("");
    std::filesystem::remove(file);
}
BENCHMARK(preferenceSetAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

// A debug line while only warnings reach the console and nothing captures, as every key
// that takes a touch writes one: it should cost the level check alone.
void mutedLogLine(benchmark::State& state) {
    stage::setLogThreshold(stage::LogPriority::Info);
    int key = 0;
    for (auto _ : state) stage::log("key %d takes touch %d at (%g, %g)", ++key, 3, 180.5, 400.0);
    benchmark::DoNotOptimize(key);
}
BENCHMARK(mutedLogLine);

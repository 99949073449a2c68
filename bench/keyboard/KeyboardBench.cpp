// What one touch event costs on a built 88-key keyboard, delivered through the event
// dispatcher as the platform delivers it, and what one preference setter costs with
// its flush to disk. Sounds go to a player that plays nothing, so only the keyboard's
// own work (and the dispatcher's) is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/SoundPlayer.h"
#include "tests/classes/sprite/KeySheet.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace {

using stage::TouchPhase;
using stage::Vec2;
using Clock = std::chrono::steady_clock;

// The spread of the calls timed, besides the mean the library reports.
void reportSpread(benchmark::State& state, std::vector<double>& timesNs) {
    std::sort(timesNs.begin(), timesNs.end());
    if (timesNs.empty()) return;
    state.counters["p50_ns"] = timesNs[timesNs.size() / 2];
    state.counters["p99_ns"] = timesNs[timesNs.size() * 99 / 100];
}

// A running scene holding one keyboard at zoom 1, the single screen's pictures.
class Stage {
public:
    Stage() {
        stage::SceneManager& manager = stage::SceneManager::getInstance();
        manager.reset();
        stage::PreferenceStore::getInstance().setFilePath("");
        stage::SoundPlayer::setInstance(&player);
        keysheet::addFrames();
        stage::Scene* scene = stage::Scene::create();
        manager.runWithScene(scene);
        manager.step(0);
        PianoKeyLayer* layer = PianoKeyLayer::create();
        keysheet::configure(layer);
        layer->addPianoKey();
        scene->addChild(layer);
    }
    ~Stage() {
        stage::SceneManager::getInstance().reset();
        stage::SoundPlayer::setInstance(nullptr);
        stage::SpriteFrameCache::getInstance().removeAll();
    }
    void send(TouchPhase phase, Vec2 at) { dispatcher.dispatchTouches(phase, {{0, at}}); }
    // Times one event only; the set-up around it is not counted.
    double timed(TouchPhase phase, Vec2 at) {
        Clock::time_point start = Clock::now();
        send(phase, at);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        timesNs.push_back(seconds * 1e9);
        return seconds;
    }
    void reportSpread(benchmark::State& state) { ::reportSpread(state, timesNs); }

    std::vector<double> timesNs;
    stage::LogCapture quiet{true};  // a "break" line per press
    RecordingSoundPlayer player;
    stage::EventDispatcher& dispatcher = stage::SceneManager::getInstance().getEventDispatcher();
};

// Below the black keys on white key i: white key 0 is the last in hit order.
Vec2 onWhite(int i) { return {134.0f * static_cast<float>(i) + 67, 100}; }

void touchBeganOnLastKeyScanned(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        state.SetIterationTime(stage.timed(TouchPhase::Began, onWhite(0)));
        stage.send(TouchPhase::Ended, onWhite(0));
        stage.quiet.clear();
        stage.player.clear();
    }
    stage.reportSpread(state);
}
BENCHMARK(touchBeganOnLastKeyScanned)->UseManualTime();

void touchMovedHolding(benchmark::State& state) {
    Stage stage;
    stage.send(TouchPhase::Began, onWhite(20));
    float dx = 1;
    for (auto _ : state) {
        state.SetIterationTime(stage.timed(TouchPhase::Moved, onWhite(20) + Vec2(dx, 0)));
        dx = -dx;
    }
    stage.reportSpread(state);
}
BENCHMARK(touchMovedHolding)->UseManualTime();

// Every move enters the next key: scan, press and sound it, release the one left.
void touchMovedSliding(benchmark::State& state) {
    Stage stage;
    stage.send(TouchPhase::Began, onWhite(20));
    int key = 20;
    for (auto _ : state) {
        key = key == 20 ? 21 : 20;
        state.SetIterationTime(stage.timed(TouchPhase::Moved, onWhite(key)));
        if (stage.quiet.getLines().size() > 256) stage.quiet.clear();
        stage.player.clear();
    }
    stage.reportSpread(state);
}
BENCHMARK(touchMovedSliding)->UseManualTime();

void touchEnded(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        stage.send(TouchPhase::Began, onWhite(30));
        state.SetIterationTime(stage.timed(TouchPhase::Ended, onWhite(30)));
        stage.quiet.clear();
        stage.player.clear();
    }
    stage.reportSpread(state);
}
BENCHMARK(touchEnded)->UseManualTime();

// Each call stores a new value, so every call really leads to a write of the file. Only
// the time on the calling thread counts: the writing is the store's writer thread's.
void preferenceSetter(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "glissando-bench-prefs";
    std::filesystem::create_directories(folder);
    stage::PreferenceStore::getInstance().setFilePath((folder / "preferences.xml").string());
    UserData::getInstance()->isHaveSaveFile();
    float value = 0;
    std::vector<double> timesNs;
    for (auto _ : state) {
        value = value > 0.9f ? 0 : value + 0.01f;
        Clock::time_point start = Clock::now();
        UserData::getInstance()->setSingle(value);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        timesNs.push_back(seconds * 1e9);
        state.SetIterationTime(seconds);
    }
    reportSpread(state, timesNs);
    stage::PreferenceStore::getInstance().setFilePath("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(preferenceSetter)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();

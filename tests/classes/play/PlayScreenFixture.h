#pragma once
// The app fixture with a play screen on a plain running scene, a clock the test moves
// by hand, and reading helpers for keyboards, bars and the button bar.
#include <sys/time.h>

#include <string>
#include <vector>

#include "Classes/Play/RecordClock.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/input/EventDispatcher.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestJvm.h"

namespace playtest {

// Wall-clock seconds the fake clock reads.
inline double now = 0;

inline timeval fakeTimeOfDay() {
    const auto seconds = static_cast<time_t>(now);
    return timeval{seconds, static_cast<suseconds_t>((now - static_cast<double>(seconds)) * 1e6 + 0.5)};
}

using ScreenFactory = stage::Layer* (*)();

template <class Screen>
stage::Layer* make() {
    return Screen::create();
}

}  // namespace playtest

class PlayScreenFixture : public AppTestEnvironment {
protected:
    static constexpr float kVisibleWidth = 1280;
    static constexpr float kKeyboardWidth = 6968;

    void SetUp() override {
        AppTestEnvironment::SetUp();
        UserData::getInstance()->isHaveSaveFile();
        playtest::now = 1.7e9;
        setTimeOfDaySource(playtest::fakeTimeOfDay);
    }
    void TearDown() override {
        AppTestEnvironment::TearDown();
        setTimeOfDaySource(nullptr);
    }

    // The screen alone on a running scene after one frame, with the host calls and sounds
    // of its making forgotten.
    stage::Layer* show(playtest::ScreenFactory factory) {
        stage::Layer* screen = factory();
        if (!screen) return nullptr;
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(screen);
        manager().runWithScene(scene);
        step();
        TestJvm::takeCalls();
        sounds.clear();
        return screen;
    }
    template <class Screen>
    Screen* show() {
        return static_cast<Screen*>(show(playtest::make<Screen>));
    }

    static PianoKeyLayer* keyboard(stage::Node* screen, const char* name) {
        return dynamic_cast<PianoKeyLayer*>(screen->getChildByName(name));
    }
    static float keyNodeX(stage::Node* screen, const char* name) {
        return keyboard(screen, name)->getKeyNode()->getPositionX();
    }
    static ZP_ControlLine* bar(stage::Node* screen, const char* name) {
        return dynamic_cast<ZP_ControlLine*>(screen->getChildByName(name));
    }
    static stage::EventDispatcher& dispatcher() { return manager().getEventDispatcher(); }

    // Press on the node's centre, slide far off it, lift there.
    static void slideOff(stage::Node* node) {
        const stage::Size size = node->getContentSize();
        const stage::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
        const stage::Vec2 away(centre.x, centre.y > 360 ? centre.y - 200 : centre.y + 200);
        dispatcher().touchDown(0, centre);
        dispatcher().touchMove(0, away);
        dispatcher().touchUp(0, away);
    }

    // How often the host was asked `call` since the last take.
    static int countCalls(const std::string& call) {
        int count = 0;
        for (const std::string& made : TestJvm::takeCalls()) count += made == call;
        return count;
    }
};

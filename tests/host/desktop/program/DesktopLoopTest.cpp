/*
 * Drives a DesktopLoop with made-up SDL events, queued input and a frame hook, and checks what
 * reaches the app, the running scene and the window. Most tests use a loop without a window, where
 * frames have a fixed length and the hook ends the run. The two about keys make a real window,
 * which needs SDL's video subsystem from before the window is created until after it is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "host/desktop/program/DesktopLoop.h"
#include "host/desktop/program/InputTranslator.h"
#include "stage/core/Application.h"
#include "stage/input/InputSink.h"
#include "stage/input/InputSource.h"
#include "stage/input/KeyCode.h"
#include "stage/render/WindowView.h"
#include "tests/host/desktop/program/InputRecorder.h"
#include "tests/support/StageFixture.h"

using namespace desktop;
using namespace stage;

namespace {

// Notes the order of the two background hooks. The loop is never handed this object: constructing
// it is enough for the hooks to be reached.
class HookApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Fills in the key's meaning and modifiers but not its position on the keyboard; a test that
// depends on the position sets the scancode itself.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    return e;
}

using DesktopLoopTest = StageFixture;

TEST_F(DesktopLoopTest, OffscreenFramesAreExactlyOneIntervalLong) {
    manager().setAnimationInterval(1.0f / 60);
    DesktopLoop loop(false);
    std::vector<double> dts;
    loop.setFrameHook([&](double dt) {
        dts.push_back(dt);
        // Without this the loop would run on for good. The hook comes before the step, so the
        // fifth call is seen but its frame is not stepped: five times, four frames.
        if (dts.size() == 5) loop.quit();
    });
    // Taken as a starting point, so frames stepped before the loop do not matter.
    uint64_t framesBefore = manager().getFrameCount();
    loop.run();
    // Compared exactly. The interval is a float, and 1.0f / 60 widened to double is not the same
    // number as 1.0 / 60.
    EXPECT_EQ(dts, std::vector<double>(5, double(1.0f / 60)));
    EXPECT_EQ(manager().getFrameCount() - framesBefore, 4u) << "the frame that quits is not stepped";
}

TEST_F(DesktopLoopTest, MinimisingAndRestoringCallTheAppHooksOnce) {
    HookApp app;
    DesktopLoop loop(false);
    // Each change is sent twice, yet only the first may reach the app. Losing the focus is not
    // going to the background, so it adds no call.
    for (Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_LOST}) {
        loop.handleEvent(windowEvent(what));
    }
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(loop.isQuitting());
}

TEST_F(DesktopLoopTest, ClosingTheWindowOrQuittingEndsTheLoop) {
    // The braces around SDL_QUIT set the first member of the union, its type. Each event gets a
    // new loop, since one that is already quitting would prove nothing.
    for (SDL_Event e : {windowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
        DesktopLoop loop(false);
        loop.handleEvent(e);
        EXPECT_TRUE(loop.isQuitting());
    }
}

// A source beside the window's, as a MIDI port is: what it queued reaches the running
// scene before the frame that follows, in its order, and an empty source delivers nothing.
class QueuedInput : public InputSource {
public:
    void deliverPending(InputSink& sink) override {
        // The queue is emptied before the first key is sent, so a key queued by a handler waits
        // for the next frame and cannot disturb this loop.
        for (auto [code, pressed] : std::exchange(queued, {})) sink.dispatchKey(code, pressed);
    }
    std::vector<std::pair<int, bool>> queued;
};

TEST_F(DesktopLoopTest, InputSourcesDeliverIntoTheRunningSceneBeforeEachFrame) {
    InputRecorder recorder(runScene());
    QueuedInput keys;
    DesktopLoop loop(false);
    loop.addInputSource(keys);
    std::vector<std::vector<std::string>> heard;
    int frames = 0;
    loop.setFrameHook([&](double) {
        heard.push_back(recorder.take());
        // Queued in the hook of frame 1, after that frame's input was delivered. Frame 2 therefore
        // hears the down and the up, in that order, before its own hook, and frame 3 hears
        // nothing, as the queue was emptied.
        if (++frames == 1) keys.queued = {{KeyCode::Back, true}, {KeyCode::Back, false}};
        if (frames == 3) loop.quit();
    });
    loop.run();
    using V = std::vector<std::string>;
    EXPECT_EQ(heard, (std::vector<V>{{}, {"key down 6", "key up 6"}, {}}));
}

TEST_F(DesktopLoopTest, F11TogglesFullScreenKeepingTheWindowSizeAndCtrlQQuitsAtOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The dummy video driver draws in software only; asked for at once, the render
    // thread is left with no error text that SDL would keep for it until the end.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<WindowView> window = WindowView::create("Glissando", 640, 360);
    ASSERT_TRUE(window);
    InputTranslator input(*window, manager().getEventDispatcher());
    DesktopLoop loop(*window, input);

    loop.handleEvent(keyDown(SDLK_F11));
    EXPECT_TRUE(window->isFullScreen());
    // In full screen this still gives the size the window will return to, not the size on the
    // screen.
    EXPECT_EQ(window->getWindowedSize(), Size(640, 360));
    loop.handleEvent(keyDown(SDLK_F11));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->getWindowedSize(), Size(640, 360));

    loop.handleEvent(keyDown(SDLK_q));
    EXPECT_FALSE(loop.isQuitting()) << "a plain q is the app's";
    loop.handleEvent(keyDown(SDLK_q, KMOD_LCTRL));
    EXPECT_TRUE(loop.isQuitting());
    // The window has to be gone before the video subsystem it belongs to is shut down.
    window.reset();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window losing focus hears no more key ups: the piano's keys still down are let go.
TEST_F(DesktopLoopTest, TheWindowLosingFocusReleasesTheKeysStillDown) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::unique_ptr<WindowView> window = WindowView::create("Glissando", 640, 360);
    ASSERT_TRUE(window);
    InputRecorder recorder(runScene());
    InputTranslator input(*window, manager().getEventDispatcher());
    DesktopLoop loop(*window, input);

    SDL_Event z = keyDown(SDLK_z);
    // The piano's keys depend on the place of the key, so the keycode alone would not do.
    z.key.keysym.scancode = SDL_SCANCODE_Z;
    loop.handleEvent(z);
    // No key up event is sent, so the release expected below can only come from the loss of focus.
    loop.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    const std::string code = std::to_string(KeyCode::letter('Z'));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key down " + code, "key up " + code}));
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

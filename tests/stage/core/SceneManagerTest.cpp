/*
 * Drives the scene manager frame by frame and checks when scene changes, fades, queued tasks and
 * stops take effect. Requests made between frames are only recorded; step() carries them out, so
 * the tests look at the state both before and after it. Fades are observed through the overlay
 * quad in the shared RecordingView, and freed scenes through counts of live nodes. Frame numbers
 * in the tests follow from 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "stage/actions/MoveTo.h"
#include "stage/core/ActionManager.h"
#include "stage/core/ColorLayer.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/RecordingView.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

class SceneManagerTest : public StageFixture {
protected:
    // The darkness of the fade overlay in the last frame, or -1 without one.
    int overlayAlpha() const {
        // Recognises the overlay by its look: the last quad, covering the full 1280 x 720 area,
        // with no red in it. Scene content drawn last must therefore differ in size or have some
        // red, or it would pass for the overlay.
        const auto& quads = view.getQuads();
        if (quads.empty() || quads.back().bounds() != Rect(0, 0, 1280, 720) || quads.back().corners[0].color.r != 0)
            return -1;
        return quads.back().corners[0].color.a;
    }
    RecordingView view;
};

TEST_F(SceneManagerTest, SceneRunsFromTheNextFrameAndTheOldOneIsFreed) {
    Scene* first = Scene::create();
    first->addChild(Node::create());
    manager().runWithScene(first);
    // The request alone changes nothing; the scene starts running within the next step().
    EXPECT_EQ(manager().getRunningScene(), nullptr);
    step();
    EXPECT_EQ(manager().getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    Scene* second = Scene::create();
    manager().replaceScene(second);
    EXPECT_EQ(manager().getRunningScene(), first);
    step();
    EXPECT_EQ(manager().getRunningScene(), second);
    EXPECT_EQ(extraNodes(), 1u);  // the first scene and its child went with the frame's drain
}

TEST_F(SceneManagerTest, ScenesAreSizedToTheVisibleArea) {
    manager().setDesignResolution(Size(1280, 720), ResolutionPolicy::ShowAll);
    EXPECT_EQ(manager().getVisibleSize(), Size(1280, 720));
    EXPECT_EQ(runScene()->getContentSize(), Size(1280, 720));
}

TEST_F(SceneManagerTest, FadePassesThroughBlackAndSwitchesHalfway) {
    struct Case {
        float duration;
        int switchFrame, endFrame;
    };
    // A fade of 0.3 s takes 18 frames and one of 0.5 s takes 30; the scenes switch at half of
    // that, on frame 9 or 15.
    for (Case c : {Case{0.3f, 9, 18}, Case{0.5f, 15, 30}}) {
        SCOPED_TRACE(c.duration);
        manager().reset();
        // reset() drops the view along with the rest of the state, so it has to be set again for
        // each case.
        manager().setView(&view);
        Scene* outgoing = runScene();
        RefPtr<Scene> incoming(Scene::create());
        manager().replaceSceneWithFade(incoming.get(), c.duration);
        EXPECT_TRUE(manager().isInTransition());

        int previousAlpha = 0;
        // Before the switch each frame must be darker than the last. Starting from 0 also requires
        // the very first frame to show some overlay.
        for (int frame = 1; frame < c.switchFrame; ++frame) {
            step();
            EXPECT_EQ(manager().getRunningScene(), outgoing) << frame;
            EXPECT_GT(overlayAlpha(), previousAlpha) << frame;
            previousAlpha = overlayAlpha();
        }
        // The switch happens on the frame that is fully black, so the change of scene is never
        // seen. `outgoing` is freed in this step and must not be used after it.
        step();
        EXPECT_EQ(manager().getRunningScene(), incoming.get());
        EXPECT_EQ(overlayAlpha(), 255);
        EXPECT_EQ(extraNodes(), 1u);  // the outgoing scene is gone
        previousAlpha = 255;
        // Stops one frame short of the end, so that the next step() alone has to finish the
        // transition and remove the overlay.
        for (int frame = c.switchFrame + 1; frame < c.endFrame; ++frame) {
            step();
            EXPECT_LT(overlayAlpha(), previousAlpha) << frame;
            previousAlpha = overlayAlpha();
        }
        EXPECT_TRUE(manager().isInTransition());
        step();
        EXPECT_FALSE(manager().isInTransition());
        EXPECT_EQ(overlayAlpha(), -1);
    }
}

TEST_F(SceneManagerTest, NoInputReachesEitherSceneDuringAFade) {
    // Each listener raises the counter it was given by reference, so a scene that hears one touch
    // and one key click counts 2. The key handler is set for the release only, so a click counts
    // once.
    auto listenOn = [](Scene* scene, int& heard) {
        auto* touches = TouchAllAtOnceListener::create();
        touches->onTouchesBegan = [&heard](const std::vector<Touch*>&) { ++heard; };
        auto* keys = KeyboardListener::create();
        keys->onKeyReleased = [&heard](int) { ++heard; };
        manager().getEventDispatcher().addListener(touches, scene);
        manager().getEventDispatcher().addListener(keys, scene);
    };
    int oldHeard = 0, newHeard = 0;
    Scene* outgoing = runScene();
    listenOn(outgoing, oldHeard);
    Scene* incoming = Scene::create();
    listenOn(incoming, newHeard);
    manager().replaceSceneWithFade(incoming, 0.3f);

    EventDispatcher& input = manager().getEventDispatcher();
    // Eighteen frames are the whole 0.3 s fade. Input is sent before each step, so even the last
    // round arrives while the transition is still on.
    for (int frame = 0; frame < 18; ++frame) {
        input.touchDown(frame % 5, Vec2(100, 100));
        input.keyClick(KeyCode::Back);
        step();
    }
    EXPECT_EQ(oldHeard, 0);
    EXPECT_EQ(newHeard, 0);
    // Finger 7 was not used in the loop, so this is a new touch for the scene that has taken over.
    input.touchDown(7, Vec2(100, 100));
    input.keyClick(KeyCode::Back);
    EXPECT_EQ(newHeard, 2);
}

TEST_F(SceneManagerTest, ReplacingDuringAFadeTakesOverTheTarget) {
    struct Case {
        const char* what;
        int framesBefore;
        bool withFade;
    };
    // The first fade switches on frame 9, so 4 frames fall before the switch and 12 after it.
    for (Case c : {Case{"first half, fade", 4, true}, Case{"second half, fade", 12, true},
                   Case{"first half, plain", 4, false}}) {
        SCOPED_TRACE(c.what);
        manager().reset();
        // Taken after reset(), so the count below covers only the three scenes of this case.
        // Ending at 1 means that both the first scene and the abandoned target were freed.
        size_t baseline = Node::getLiveNodeCount();
        runScene();
        manager().replaceSceneWithFade(Scene::create(), 0.3f);
        step(c.framesBefore);
        Scene* last = Scene::create();
        if (c.withFade)
            manager().replaceSceneWithFade(last, 0.3f);
        else
            manager().replaceScene(last);
        // Forty frames are more than two full fades of 18, enough to finish whichever way the
        // second request is carried out.
        step(40);
        EXPECT_EQ(manager().getRunningScene(), last);
        EXPECT_FALSE(manager().isInTransition());
        EXPECT_EQ(Node::getLiveNodeCount() - baseline, 1u);
    }
}

TEST_F(SceneManagerTest, StoppedLoopDoesNoWorkAndResumesWhereItWas) {
    manager().setView(&view);
    Scene* scene = runScene();
    Node* moving = Node::create();
    scene->addChild(moving);
    // Sixty units in one second is one unit per frame, so the position tells how many frames the
    // action has seen: 30 after 30 steps.
    moving->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
    int fired = 0;
    moving->schedule("tick", 0, [&](float) { ++fired; });
    int tasks = 0;
    step(30);
    int shown = view.getFramesShown();
    uint64_t frames = manager().getFrameCount();

    manager().stopAnimation();
    // Queued while the loop is stopped, the task is kept and not dropped: it runs once after
    // startAnimation().
    manager().runOnMainThread([&] { ++tasks; });
    step(100);
    EXPECT_EQ(manager().getFrameCount(), frames);
    EXPECT_EQ(view.getFramesShown(), shown);
    EXPECT_EQ(fired, 30);
    EXPECT_EQ(tasks, 0);
    EXPECT_NEAR(moving->getPositionX(), 30, 0.01);

    // The 100 idle steps must not count as elapsed time. Thirty more frames bring the move exactly
    // to its end and the timer to 60.
    manager().startAnimation();
    step(30);
    EXPECT_EQ(fired, 60);
    EXPECT_EQ(tasks, 1);
    EXPECT_FLOAT_EQ(moving->getPositionX(), 60);
    EXPECT_EQ(manager().getRunningScene(), scene);
}

TEST_F(SceneManagerTest, TasksFromOtherThreadsRunOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread loader([&] {
        // `i` is captured by value because the tasks run after this loop has ended. `order` needs
        // no lock, as it is only written by tasks on the main thread.
        for (int i = 0; i < 3; ++i)
            manager().runOnMainThread([&order, i, mainThread] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                order.push_back(i);
            });
    });
    // Joining first guarantees that the three tasks are queued before the frame that should run
    // them.
    loader.join();
    // A task queued by a running task waits for the next frame, so 99 is missing after the first
    // step() and present after the second.
    manager().runOnMainThread([&] { manager().runOnMainThread([&] { order.push_back(99); }); });
    step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    step();
    EXPECT_EQ(order.back(), 99);
}

TEST_F(SceneManagerTest, FrameDrawsTheSceneThenOverlayIntoTheView) {
    manager().setView(&view);
    Scene* scene = runScene();
    // The red of 1 keeps this layer from being taken for the overlay by overlayAlpha().
    scene->addChild(ColorLayer::create(Color3B{1, 2, 3}, 255));
    step();
    ASSERT_EQ(view.getQuads().size(), 1u);
    EXPECT_EQ(view.getQuads()[0].corners[0].color, (Color4B{1, 2, 3, 255}));
    manager().replaceSceneWithFade(Scene::create(), 0.3f);
    step();
    EXPECT_EQ(view.getQuads().size(), 2u);
    EXPECT_GT(overlayAlpha(), 0);
}

TEST_F(SceneManagerTest, ResetLeavesAFreshState) {
    manager().setView(&view);
    runScene();
    manager().replaceSceneWithFade(Scene::create(), 0.5f);
    manager().stopAnimation();
    // Fails the test if it ever runs; the two steps after reset() would give a surviving task its
    // chance.
    manager().runOnMainThread([] { FAIL() << "a task survived the reset"; });
    manager().getEventDispatcher().touchDown(0, Vec2(1, 1));
    manager().reset();
    EXPECT_EQ(manager().getRunningScene(), nullptr);
    EXPECT_FALSE(manager().isInTransition());
    EXPECT_TRUE(manager().isAnimating());
    EXPECT_EQ(manager().getView(), nullptr);
    EXPECT_EQ(manager().getFrameCount(), 0u);
    EXPECT_EQ(manager().getEventDispatcher().getActiveTouchCount(), 0u);
    step(2);
    EXPECT_EQ(extraNodes(), 0u);
}

TEST_F(SceneManagerTest, NullScenesAreRefusedWithALogLine) {
    Scene* scene = runScene();
    LogCapture log(true);
    manager().replaceScene(nullptr);
    manager().replaceSceneWithFade(nullptr, 0.3f);
    // A frame passes before the check, because a replacement that had been accepted would only
    // show after it.
    step();
    EXPECT_EQ(log.count("null scene"), 2u);
    EXPECT_EQ(manager().getRunningScene(), scene);
}

}  // namespace

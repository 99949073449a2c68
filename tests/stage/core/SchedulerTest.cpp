/*
 * Checks when node timers and updates fire, counting in frames of one sixtieth of a second. Each
 * test starts with an empty node on a running scene, schedules callbacks that count or write a
 * journal, steps a number of frames and compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

class SchedulerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, TimersFireEveryFrameOrOncePerIntervalWithTheIntervalAsElapsed) {
    struct Case {
        float interval;
        int frames;
        std::vector<int> firingFrames;
        float elapsed;
    };
    // An interval of 0 fires every frame and passes the frame's own length. Otherwise 1 s is 60
    // frames and 0.1 s is 6, and the callback receives the interval.
    const Case cases[] = {
        {0, 3, {1, 2, 3}, kFrame},
        {1.0f, 125, {60, 120}, 1.0f},
        {0.1f, 13, {6, 12}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        std::vector<int> fired;
        int frame = 0;
        // `frame` is captured by reference and reused as the loop variable below, so the callback
        // records the frame it fires in.
        node->schedule("tick", c.interval, [&](float elapsed) {
            fired.push_back(frame);
            EXPECT_FLOAT_EQ(elapsed, c.elapsed);
        });
        for (frame = 1; frame <= c.frames; ++frame) step();
        EXPECT_EQ(fired, c.firingFrames);
        // The callback refers to locals of this pass, so it must be gone before they are.
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, ALongFrameFiresAnIntervalTimerOnlyOnce) {
    int fired = 0;
    node->schedule("poll", 1.0f, [&](float) { ++fired; });
    // One frame of 3.5 s spans three whole intervals, yet missed firings are not made up for.
    step(1, 3.5f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimersOfANodeOffStageKeepButDoNotAdvance) {
    RefPtr<Node> offStage(Node::create());
    int fired = 0;
    offStage->schedule("poll", 1.0f, [&](float) { ++fired; });
    // Ninety frames would be enough for the 1 s timer to fire on stage. The RefPtr keeps the
    // parentless node alive through them.
    step(90);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(offStage->isScheduled("poll"));

    scene->addChild(offStage.get());
    step(59);
    EXPECT_EQ(fired, 0);  // no time was banked while off stage
    step();
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameAfterTheTimers) {
    struct Updating : Node {
        std::vector<std::string>* journal = nullptr;
        void update(float dt) override { journal->push_back("update " + std::to_string(dt > 0)); }
    };
    std::vector<std::string> journal;
    auto* updating = new Updating();
    updating->autorelease();
    updating->journal = &journal;
    scene->addChild(updating);
    updating->scheduleUpdate();
    updating->scheduleUpdate();  // once is enough
    // Scheduled after the update, yet it runs first in each frame.
    updating->schedule("timer", 0, [&](float) { journal.push_back("timer"); });
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer", "update 1", "timer", "update 1"}));
    updating->unscheduleUpdate();
    step();
    EXPECT_EQ(journal.back(), "timer");
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleAnything) {
    std::vector<std::string> journal;
    // The body goes on using its captures after unscheduling itself, so the running callback must
    // stay alive until it returns. Frame 1 writes "once"; frame 2 runs the two timers added here
    // in the order they were scheduled.
    node->schedule("once", 0, [&](float) {
        journal.push_back("once");
        node->unschedule("once");
        node->unschedule("victim");                                                // later in the list: never fires
        node->schedule("added", 0, [&](float) { journal.push_back("added"); });    // from the next frame
        node->schedule("once", 0, [&](float) { journal.push_back("replaced"); });  // replaces itself
    });
    node->schedule("victim", 0, [&](float) { journal.push_back("victim"); });
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"once", "added", "replaced"}));
}

TEST_F(SchedulerTest, NodeRemovingItselfFromItsTimerIsSafeAndItsTimersEnd) {
    int fired = 0;
    node->schedule("close", 0, [&](float) {
        ++fired;
        node->removeFromParent();
        EXPECT_FALSE(node->isScheduled("close"));  // still alive until the pool drains
    });
    // Would have fired later in the same frame, but the node has left by then, so `fired` stays at
    // 1.
    node->schedule("other", 0, [&](float) { ++fired; });
    step(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(extraNodes(), 1u);  // the scene only
}

}  // namespace

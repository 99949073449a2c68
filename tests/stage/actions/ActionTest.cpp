/*
 * Runs actions on nodes of a live scene and checks where they leave the node, how many frames they
 * take and what happens when they are stopped or their node goes away. The fixture puts one node
 * on stage, and `step` moves the actions on by a sixtieth of a second unless told otherwise, so
 * durations turn into frame counts: 0.1 s is six frames. The node counts at the end of some tests
 * show that removed nodes are really freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stage/actions/CallFunction.h"
#include "stage/actions/Delay.h"
#include "stage/actions/EaseOut.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Spawn.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

class ActionTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Frames stepped until the node has no action left, or -1.
    int framesUntilIdle(Node* target, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (target->getNumberOfRunningActions() == 0) return frame;
        }
        return -1;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, SequenceOfFourTenthsEndsOnFrame24Or25AndCallsAtItsEnd) {
    int calledOnFrame = 0, frame = 0;
    node->runAction(
        Sequence::create({ScaleTo::create(0.4f, 0.0f), CallFunction::create([&] { calledOnFrame = frame; })}));
    // The callback reads `frame` while the loop is running, so it notes the frame being stepped.
    // The loop adds one more before it sees that the node is idle, and the line below takes that
    // back. 0.4 s is 24 frames, but summed float steps may fall just short and need a 25th.
    for (frame = 1; frame <= 30 && node->getNumberOfRunningActions() > 0; ++frame) step();
    --frame;
    EXPECT_TRUE(frame == 24 || frame == 25) << frame;
    EXPECT_EQ(calledOnFrame, frame);
    EXPECT_EQ(node->getScaleX(), 0.0f);
}

TEST_F(ActionTest, DelayOfTwoSecondsEndsAfterExactly120Frames) {
    int calls = 0;
    node->runAction(Sequence::create({Delay::create(2.0f), CallFunction::create([&] { ++calls; })}));
    // Two seconds are 120 frames, so nothing may happen after 119 of them.
    step(119);
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FiniteActionsReachTheirEndValues) {
    struct Case {
        const char* what;
        // Each row holds a function, so its action is created only when its turn comes. The
        // lambdas spell out their return type because a function pointer needs exactly that type.
        FiniteTimeAction* (*make)();
        float halfway, end;  // of what `read` reads
        float (*read)(const Node*);
    };
    auto positionX = [](const Node* n) { return n->getPositionX(); };
    auto scaleX = [](const Node* n) { return n->getScaleX(); };
    auto opacity = [](const Node* n) { return float(n->getOpacity()); };
    const Case cases[] = {
        {"move-to", []() -> FiniteTimeAction* { return MoveTo::create(0.2f, Vec2(100, 0)); }, 50, 100, positionX},
        {"scale-to", []() -> FiniteTimeAction* { return ScaleTo::create(0.2f, 3); }, 2, 3, scaleX},
        {"fade-out", []() -> FiniteTimeAction* { return FadeOut::create(0.2f); }, 128, 0, opacity},
        {"fade-to", []() -> FiniteTimeAction* { return FadeTo::create(0.2f, 55); }, 155, 55, opacity},
        {"spawn lasts as its longest",
         []() -> FiniteTimeAction* {
             // The scaling is over after 0.1 s, but the spawn must stay alive until the move ends
             // at 0.2 s.
             return Spawn::create({MoveTo::create(0.2f, Vec2(100, 0)), ScaleTo::create(0.1f, 2)});
         },
         50, 100, positionX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one node and the actions start from its present state, so it is reset
        // each time. The halfway values rest on this: scale 1 to 3 passes 2, and opacity 255 to 55
        // passes 155.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setOpacity(255);
        node->runAction(c.make());
        step(6);
        EXPECT_NEAR(c.read(node), c.halfway, 1.0);
        // Six frames have gone by, and six more complete the twelve of 0.2 s.
        EXPECT_EQ(framesUntilIdle(node), 6);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
    }
}

TEST_F(ActionTest, SpawnRunsAllItsActionsTogether) {
    node->runAction(Spawn::create({MoveTo::create(0.2f, Vec2(100, 0)), ScaleTo::create(0.1f, 2), FadeIn::create(0)}));
    // The opacity is cleared after the action was added, so only a fade-in that still acts in a
    // later frame can bring it to 255, even with a duration of zero.
    node->setOpacity(0);
    step(6);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_NEAR(node->getPositionX(), 50, 1.0);
}

TEST_F(ActionTest, EaseOutMapsProgressToItsRateRoot) {
    for (float rate : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(rate);
        node->setPosition(0, 0);
        node->runAction(EaseOut::create(MoveTo::create(0.4f, Vec2(100, 0)), rate));
        step(6);  // a quarter of the time
        // A quarter of the time gives 0.25 to the power of 1/rate: 25 for rate 1, 50 for rate 2
        // and about 63 for rate 3.
        EXPECT_NEAR(node->getPositionX(), 100 * std::pow(0.25f, 1 / rate), 0.05);
        framesUntilIdle(node);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    }
}

TEST_F(ActionTest, SequenceCarriesAFrameOvershootIntoTheNextAction) {
    node->runAction(Sequence::create({MoveTo::create(0.1f, Vec2(100, 0)), MoveTo::create(0.1f, Vec2(200, 0))}));
    // One long frame of 0.15 s finishes the first move, and the 0.05 s left over is half of the
    // second, so the node stands halfway between 100 and 200.
    step(1, 0.15f);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped) {
    int rounds = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({MoveTo::create(0.1f, Vec2(10, 0)), MoveTo::create(0.1f, Vec2(0, 0)),
                                                CallFunction::create([&] { ++rounds; })})));
    step(600);  // ten seconds
    // A round lasts 0.2 s, or twelve frames, so 600 frames hold exactly 50. Time lost at each
    // restart would make it fewer.
    EXPECT_EQ(rounds, 50);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    float x = node->getPositionX();
    step(30);
    EXPECT_EQ(rounds, 50);
    EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(ActionTest, StopActionEndsOnlyThatAction) {
    Action* move = node->runAction(MoveTo::create(1, Vec2(60, 0)));
    node->runAction(ScaleTo::create(1, 2));
    step(30);
    node->stopAction(move);
    step(30);
    // The move is stopped halfway, at 30 of 60, while the scaling goes on for its full second.
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
}

TEST_F(ActionTest, ActionOnANodeOffStageStartsWhenItEnters) {
    // The node has no parent yet, so this reference keeps it alive while the frames pass.
    RefPtr<Node> later(Node::create());
    later->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
    step(60);
    EXPECT_EQ(later->getPositionX(), 0);
    EXPECT_EQ(later->getNumberOfRunningActions(), 1u);
    later->setPositionX(50);  // where it stands when it enters is where it starts
    scene->addChild(later.get());
    step(15);
    // Fifteen frames are half the move, and halfway from 50 to 100 is 75. A start noted when the
    // action was added, at 0, would give 50.
    EXPECT_NEAR(later->getPositionX(), 75, 0.01);
}

TEST_F(ActionTest, ActionRemovingItsOwnNodeIsSafe) {
    // A panel's closing: shrink, remove itself, and an action after that never runs.
    Node* panel = Node::create();
    panel->addChild(Node::create());
    scene->addChild(panel);
    bool ranAfterRemoval = false;
    panel->runAction(
        Sequence::create({ScaleTo::create(0.4f, 0.0f), CallFunction::create([panel] { panel->removeFromParent(); }),
                          CallFunction::create([&] { ranAfterRemoval = true; })}));
    // A second action is still running when the node removes itself, so the removal has to clear
    // it too, in the middle of a frame.
    panel->runAction(RepeatForever::create(FadeTo::create(0.1f, 0)));
    step(30);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // `node` only
    EXPECT_EQ(extraNodes(), 2u);               // the scene and `node`: the panel and its child are freed
}

TEST_F(ActionTest, ActionsOfANodeRemovedByAnotherActionStop) {
    Node* victim = Node::create();
    scene->addChild(victim);
    victim->runAction(MoveTo::create(1, Vec2(100, 0)));
    node->runAction(
        Sequence::create({Delay::create(0.1f), CallFunction::create([victim] { victim->removeFromParent(); })}));
    step(60);
    // The victim leaves after 0.1 s with most of its move still to go. Only the scene and `node`
    // remain, so an unfinished action does not keep its node alive.
    EXPECT_EQ(extraNodes(), 2u);
}

TEST_F(ActionTest, ClonesRunIndependentlyOnOtherNodes) {
    Action* original = Sequence::create({MoveTo::create(0.1f, Vec2(100, 0)), ScaleTo::create(0.1f, 2)});
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(original);
    step(6);
    // The original is cloned when its move is already over. The clone must begin again with the
    // move, since otherwise `other` would never reach x = 100 in its twelve frames.
    other->runAction(original->clone());
    step(12);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(other->getScaleX(), 2);
    EXPECT_FLOAT_EQ(other->getPositionX(), 100);
}

TEST_F(ActionTest, BadActionsAreRefused) {
    Action* move = node->runAction(MoveTo::create(1, Vec2(1, 1)));
    node->runAction(move);  // already running
    node->runAction(nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // Adding the running action again and adding null both leave the count at one, and the
    // wrappers above return null when given nothing to wrap.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace

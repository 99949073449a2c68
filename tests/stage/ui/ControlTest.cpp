/*
 * Checks how a control turns touches into events and events into calls of its handlers. Touches
 * enter through the fixture's input, and isTouchInside settles whether the control claims them.
 * Handlers write the number of each event into a journal, which is compared as text. A second
 * journal on a ground beneath the control shows which touches it let through.
 */
#include <gtest/gtest.h>

#include "stage/input/Touch.h"
#include "stage/ui/Control.h"
#include "tests/stage/ui/UiFixture.h"

using namespace stage;

namespace {

// A control whose touch area reaches 20 points beyond its box on either side, the
// way a slider lets a thumb hang over its ends.
class WideControl : public Control {
public:
    // The control is autoreleased, so the caller owns nothing; a test adds it to the scene, which
    // keeps it.
    static WideControl* create() {
        auto* control = new WideControl();
        control->init();
        control->autorelease();
        return control;
    }
    bool isTouchInside(Touch* touch) override {
        Rect box = getBoundingBox();
        // Moving the left edge by 20 and widening by 40 leaves 20 on each side: x 590..690 becomes
        // 570..710.
        box.origin.x -= 20;
        box.size.width += 40;
        // The bounding box is in the parent's coordinates, so the touch is converted by the parent
        // too. The control must therefore have a parent when it is asked.
        return box.containsPoint(getParent()->convertTouchToNodeSpace(touch));
    }
};

class ControlTest : public UiFixture {
protected:
    // 100 × 40 centred on (640, 360): x 590..690, y 340..380.
    WideControl* addControl() {
        WideControl* control = WideControl::create();
        control->setContentSize(Size(100, 40));
        control->setAnchorHonoured(true);
        control->setPosition(640, 360);
        scene->addChild(control);
        return control;
    }
    // Registers one handler for all the bits in events. What it writes down is the single event it
    // was called with, not the mask.
    void record(Control* control, int events) {
        control->addTargetWithActionForControlEvents(
            [this, control](Ref* sender, int event) {
                EXPECT_EQ(sender, control);
                heard.add(std::to_string(event));
            },
            events);
    }
    Journal heard;
};

TEST_F(ControlTest, EventsReachTheHandlersRegisteredForThem) {
    WideControl* control = addControl();
    record(control, Control::ValueChanged);
    record(control, Control::ValueChanged | Control::TouchUpInside);
    record(control, Control::TouchDown);

    control->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_EQ(heard.text(), "256 256");
    heard.entries.clear();
    // Bit 32 has only the second handler, while bit 256 has the first two, which gives three
    // calls; the TouchDown handler stays silent.
    control->sendActionsForControlEvents(Control::TouchUpInside | Control::ValueChanged);
    EXPECT_EQ(heard.text(), "32 256 256") << "one call per bit, in order of bits, then of registration";
}

// The first handler takes the control off the scene, yet the second must still be called, so the
// control and its list of handlers have to outlast the send. The nodes are counted only after a
// step, by when the control must be gone.
TEST_F(ControlTest, AHandlerMayRemoveTheControlWhileEventsAreSent) {
    size_t nodes = Node::getLiveNodeCount();
    WideControl* control = addControl();
    int calls = 0;
    control->addTargetWithActionForControlEvents([&](Ref*, int) { control->removeFromParent(); },
                                                 Control::ValueChanged);
    control->addTargetWithActionForControlEvents([&](Ref*, int) { ++calls; }, Control::ValueChanged);
    control->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_EQ(calls, 1);
    step();
    EXPECT_EQ(Node::getLiveNodeCount(), nodes);
}

TEST_F(ControlTest, TouchesOnTheControlAreClaimedAndSwallowed) {
    Journal below;
    addGround(below);
    WideControl* control = addControl();
    record(control, Control::TouchDown | Control::TouchUpInside | Control::TouchUpOutside);

    input().touchDown(0, {580, 360});  // left of the box, inside the widened area
    EXPECT_TRUE(control->isHighlighted());
    input().touchUp(0, {600, 360});
    EXPECT_FALSE(control->isHighlighted());
    input().touchDown(0, {600, 360});
    // 900 lies beyond the widened edge at 710, so the release is reported as 64, outside, where
    // the one before gave 32.
    input().touchUp(0, {900, 360});
    EXPECT_EQ(heard.text(), "1 32 1 64");
    EXPECT_EQ(below.text(), "");

    // 560 is left of 570, so the control declines and the ground gets both the touch and its
    // release.
    input().touchDown(0, {560, 360});
    input().touchUp(0, {560, 360});
    EXPECT_EQ(below.text(), "began ended") << "outside even the widened area";

    control->setEnabled(false);
    heard.entries.clear();
    input().touchDown(0, {640, 360});
    input().touchUp(0, {640, 360});
    EXPECT_EQ(heard.text(), "") << "a disabled control declines";
    EXPECT_EQ(below.text(), "began ended began ended");
}

}  // namespace

// The record button on the three play screens: the host's recorder started and stopped
// in order, the running time, the blinking button, and no recording left running.
#include <algorithm>

#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/SingleLayer.h"
#include "stage/ui/Text.h"
#include "tests/classes/play/PlayScreenFixture.h"

namespace {

using Calls = std::vector<std::string>;

class RecordingTest : public PlayScreenFixture {
protected:
    static stage::Node* recordButton() { return findByPath({"Image_1", "Button_record"}); }
    static stage::Text* timeText() { return dynamic_cast<stage::Text*>(findByPath({"Image_1", "Text_time"})); }
};

TEST_F(RecordingTest, ATapStartsARecordingWithARunningTimeAndTheNextStopsIt) {
    for (playtest::ScreenFactory factory :
         {playtest::make<SingleLayer>, playtest::make<DoubleLayer>, playtest::make<PkLayer>}) {
        stage::Layer* screen = show(factory);
        SCOPED_TRACE(screen->getName());
        tapNode(recordButton());
        EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()"}));
        stepFrames();
        EXPECT_TRUE(timeText()->isVisible());
        EXPECT_EQ(timeText()->getString(), "00 : 00");

        playtest::now += 65;
        stepFrames();
        EXPECT_EQ(timeText()->getString(), "01 : 05");
        // Half-way through the fade-out of its 0.8 s blink.
        stepSeconds(0.25);
        EXPECT_LT(recordButton()->getOpacity(), 200);

        tapNode(recordButton());
        EXPECT_EQ(TestJvm::takeCalls(), Calls{"stopRecord()"});
        EXPECT_FALSE(timeText()->isVisible());
        EXPECT_EQ(recordButton()->getOpacity(), 255);
        EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
        playtest::now += 10;
        stepSeconds(1.0);
        EXPECT_EQ(timeText()->getString(), "01 : 05");
        EXPECT_EQ(recordButton()->getOpacity(), 255);
        EXPECT_EQ(sounds.getEffects().size(), 2u);
    }
}

TEST_F(RecordingTest, TwoTapsInOneFrameStillStartThenStop) {
    show<SingleLayer>();
    tapNode(recordButton());
    tapNode(recordButton());
    stepFrames(3);
    EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()", "stopRecord()"}));
    EXPECT_FALSE(timeText()->isVisible());
    EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(RecordingTest, FromOneHourOnTheTimeHasThreeFields) {
    show<PkLayer>();
    tapNode(recordButton());
    playtest::now += 3599.9;
    stepFrames();
    EXPECT_EQ(timeText()->getString(), "59 : 59");
    playtest::now += 0.1;
    stepFrames();
    EXPECT_EQ(timeText()->getString(), "01 : 00 : 00");
}

TEST_F(RecordingTest, LeavingTheScreenEndsItsRecording) {
    show<DoubleLayer>();
    tapNode(recordButton());
    TestJvm::takeCalls();
    tapNode(findByPath({"Image_1", "Button_back"}));
    stepSeconds(1.0);
    const Calls calls = TestJvm::takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopRecord()"), 1);
}

TEST_F(RecordingTest, APanelOverTheScreenLeavesTheRecordingRunning) {
    show<SingleLayer>();
    tapNode(recordButton());
    tapNode(findByPath({"Image_1", "Button_list"}));
    playtest::now += 7;
    stepSeconds(0.5);
    EXPECT_EQ(timeText()->getString(), "00 : 07");
    EXPECT_EQ(countCalls("stopRecord()"), 0);
}

}  // namespace

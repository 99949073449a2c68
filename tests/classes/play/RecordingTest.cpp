// The record button on the three play screens: the host's recorder started and stopped
// in order, the running time, the blinking button, and no recording left running.
#include <algorithm>
#include <thread>

#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Play/SingleLayer.h"
#include "Classes/Shell/HostEntries.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/ui/Text.h"
#include "tests/classes/play/PlayScreenFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Drives the record control with simulated taps and the settable clock playtest::now, and compares
// what comes out: the host calls TestJvm logged, the time text, and the button's opacity and
// running actions. Taps run no frame by themselves, so a test calls step() or stepSeconds()
// wherever the result appears only with a frame.
class RecordingTest : public PlayScreenFixture {
protected:
    void SetUp() override {
        PlayScreenFixture::SetUp();
        HostEntries::registerWith(stage::JniHelper::getInstance().getEnv());
    }
    static PlayNotice* notice(stage::Node* screen) {
        return dynamic_cast<PlayNotice*>(screen->getChildByName(PlayNotice::kName));
    }
    // A screen without a notice counts as not showing one. Opacity must be the full 255, so a
    // notice already fading fails too.
    static bool noticeShows(stage::Node* screen, const std::string& text) {
        PlayNotice* shown = notice(screen);
        return shown && shown->isVisible() && shown->getOpacity() == 255 && shown->getText() == text;
    }
    // Looked up afresh at each call, because show() puts up another screen in each round of a
    // loop.
    static stage::Node* recordButton() { return findByPath({"Image_1", "Button_record"}); }
    static stage::Text* timeText() { return dynamic_cast<stage::Text*>(findByPath({"Image_1", "Text_time"})); }
};

TEST_F(RecordingTest, ATapStartsARecordingWithARunningTimeAndTheNextStopsIt) {
    for (playtest::ScreenFactory factory :
         {playtest::make<SingleLayer>, playtest::make<DoubleLayer>, playtest::make<PkLayer>}) {
        stage::Layer* screen = show(factory);
        SCOPED_TRACE(screen->getName());
        tapNode(recordButton());
        // The comparison covers order as well: the music stops before the recorder starts.
        // takeCalls() also empties the log, so the check after the second tap sees that tap's call
        // alone.
        EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()"}));
        step();
        EXPECT_TRUE(timeText()->isVisible());
        EXPECT_EQ(timeText()->getString(), "00 : 00");

        // 65 s is one minute and five seconds, hence "01 : 05".
        playtest::now += 65;
        step();
        EXPECT_EQ(timeText()->getString(), "01 : 05");
        // Half-way through the fade-out of its 0.8 s blink.
        stepSeconds(0.25);
        EXPECT_LT(recordButton()->getOpacity(), 200);

        tapNode(recordButton());
        EXPECT_EQ(TestJvm::takeCalls(), Calls{"stopRecord()"});
        // No frame runs between the tap and these checks, so stopping has to reset everything
        // within the tap. Ending the blink is not enough: cut off in mid-fade, the button would
        // stay half transparent unless its opacity is put back to 255.
        EXPECT_FALSE(timeText()->isVisible());
        EXPECT_EQ(recordButton()->getOpacity(), 255);
        EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
        // With the clock 10 s further on, a time still being updated would read "01 : 15"; the old
        // text shows that the updates ended too.
        playtest::now += 10;
        stepSeconds(1.0);
        EXPECT_EQ(timeText()->getString(), "01 : 05");
        EXPECT_EQ(recordButton()->getOpacity(), 255);
        EXPECT_EQ(sounds.getEffects().size(), 2u);
    }
}

TEST_F(RecordingTest, TwoTapsInOneFrameStillStartThenStop) {
    show<SingleLayer>();
    // With no frame between the taps, the second one must already find the control recording. The
    // three frames after them would bring out a start left over for later.
    tapNode(recordButton());
    tapNode(recordButton());
    step(3);
    EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()", "stopRecord()"}));
    EXPECT_FALSE(timeText()->isVisible());
    EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(RecordingTest, FromOneHourOnTheTimeHasThreeFields) {
    show<PkLayer>();
    tapNode(recordButton());
    // The fraction is cut off, not rounded: 3599.9 s still reads "59 : 59", and the third field
    // appears only at 3600 s.
    playtest::now += 3599.9;
    step();
    EXPECT_EQ(timeText()->getString(), "59 : 59");
    playtest::now += 0.1;
    step();
    EXPECT_EQ(timeText()->getString(), "01 : 00 : 00");
}

TEST_F(RecordingTest, LeavingTheScreenEndsItsRecording) {
    show<DoubleLayer>();
    tapNode(recordButton());
    TestJvm::takeCalls();
    tapNode(findByPath({"Image_1", "Button_back"}));
    stepSeconds(1.0);
    const Calls calls = TestJvm::takeCalls();
    // Leaving may make other host calls as well, so only this one is counted: zero would leave the
    // recorder running, two would stop it twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopRecord()"), 1);
}

TEST_F(RecordingTest, APanelOverTheScreenLeavesTheRecordingRunning) {
    show<SingleLayer>();
    tapNode(recordButton());
    tapNode(findByPath({"Image_1", "Button_list"}));
    playtest::now += 7;
    stepSeconds(0.5);
    // Between 7 and 7.5 s the text reads the same, so the half second of frames cannot upset the
    // check.
    EXPECT_EQ(timeText()->getString(), "00 : 07");
    EXPECT_EQ(countCalls("stopRecord()"), 0);
}

// The host cannot start the take (the recordings folder cannot be written): by the next
// frame the control has stopped as if tapped, and the screen says why.
TEST_F(RecordingTest, ARecordingTheHostCannotStartStopsTheControlAndSaysWhy) {
    for (playtest::ScreenFactory factory :
         {playtest::make<SingleLayer>, playtest::make<DoubleLayer>, playtest::make<PkLayer>}) {
        TestJvm::reset();
        TestJvm::failRecordWith("Permission denied");
        stage::Layer* screen = show(factory);
        SCOPED_TRACE(screen->getName());
        tapNode(recordButton());
        step();
        // The failed start is still logged; the stopRecord() after it comes from the control, as
        // no second tap was made.
        EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()", "stopRecord()"}));
        EXPECT_FALSE(timeText()->isVisible());
        EXPECT_EQ(recordButton()->getOpacity(), 255);
        EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(noticeShows(screen, "The take could not be saved: Permission denied"));
        EXPECT_TRUE(logs.contains("recording failed: Permission denied"));

        // The next tap starts a take afresh.
        TestJvm::reset();
        // The reset above also lifted the arranged failure, so this start succeeds.
        tapNode(recordButton());
        step();
        EXPECT_TRUE(timeText()->isVisible());
        EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()"}));
        // Stops the take, so that none is running when the next screen is shown.
        tapNode(recordButton());
    }
}

// The host's recorder fails mid-take (a full disk), telling the core from its own thread.
TEST_F(RecordingTest, ARecordingThatStopsOnAnErrorEndsTheClockAndTheBlinking) {
    stage::Layer* screen = show<SingleLayer>();
    tapNode(recordButton());
    playtest::now += 5;
    stepSeconds(0.5);
    TestJvm::takeCalls();
    std::thread([] {
        TestJvm::tellNotice("not yet");  // a notice of its own first: the failure replaces it
        stage::JniHelper& helper = stage::JniHelper::getInstance();
        const stage::JniMethod failed =
            helper.findStaticMethod("org/glissando/host/AppActivity", "recordFailed", "(Ljava/lang/String;)V");
        ASSERT_TRUE(failed);
        // A JNI environment belongs to one thread, so the call uses the one that came with the
        // method looked up on this thread, not the test's own.
        failed.getEnv()->CallStaticVoidMethod(failed.getClass(), failed.getId(),
                                              stage::JniHelper::newString(failed.getEnv(), "No space left on device"));
    }).join();
    // The thread has been joined, so the failure is already reported; this one frame is all the
    // screen gets to act on it.
    step();
    EXPECT_EQ(TestJvm::takeCalls(), Calls{"stopRecord()"}) << "stopping closes what was written";
    EXPECT_FALSE(timeText()->isVisible());
    EXPECT_EQ(recordButton()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(noticeShows(screen, "The take could not be saved: No space left on device"));
    EXPECT_EQ(notice(screen)->getLocalZOrder(), PlayNotice::kZOrder);

    // It stays up, then fades out and takes no touch meanwhile.
    stepSeconds(double(PlayNotice::kShownSeconds) - 0.1);
    EXPECT_EQ(notice(screen)->getOpacity(), 255);
    tapNode(recordButton());
    EXPECT_EQ(TestJvm::takeCalls(), (Calls{"stopMusic()", "startRecord()"}));
    // 0.1 s of the shown time was left, so this ends 0.1 s after the fade does.
    stepSeconds(double(PlayNotice::kFadeSeconds) + 0.2);
    EXPECT_EQ(notice(screen)->getOpacity(), 0);
    tapNode(recordButton());
}

}  // namespace

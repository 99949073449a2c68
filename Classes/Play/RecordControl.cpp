/*
 * Runs a recording from the tap that starts it to its end, keeping the button, the time text and
 * the host in step. beginRecord notes the start time and schedules the screen's update, through
 * which update() redraws the elapsed time; endRecord undoes both. setWidgets must come first,
 * because the widgets are used without a null check.
 */
#include "Classes/Play/RecordControl.h"

#include "Classes/Common/GameManager.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Play/RecordClock.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/Sequence.h"
#include "stage/platform/Log.h"

namespace {

// The host has one recorder: at most one control records at a time.
RecordControl* recordingControl = nullptr;

}  // namespace

RecordControl::~RecordControl() {
    // Only the control that is recording clears the pointer, so destroying an idle one does not
    // hide another's recording from failRunning.
    if (recordingControl == this) recordingControl = nullptr;
}

void RecordControl::setWidgets(stage::Button* button, stage::Text* text) {
    recordButton = button;
    timeText = text;
}

void RecordControl::menuRecordCallback() {
    GameManager::getInstance()->playBtnEffect();
    if (recording) {
        endRecord();
        stopBlinking();
        return;
    }
    beginRecord();
    recordButton->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::FadeOut::create(0.5f), stage::FadeIn::create(0.3f)})));
}

void RecordControl::stopBlinking() {
    recordButton->stopAllActions();
    // The blink can be cut off in the middle of a fade, which would leave the button partly
    // transparent.
    recordButton->setOpacity(255);
}

void RecordControl::beginRecord() {
    recording = true;
    recordingControl = this;
    recordingStart = getMillSecond();
    timeText->setVisible(true);
    screen->scheduleUpdate();
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::stopMusic.name);
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::startRecord.name);
}

void RecordControl::endRecord() {
    recording = false;
    if (recordingControl == this) recordingControl = nullptr;
    recordingStart = 0;
    timeText->setVisible(false);
    screen->unscheduleUpdate();
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::stopRecord.name);
}

void RecordControl::update() { timeText->setString(convertTimesToStr(getMillSecond() - recordingStart)); }

void RecordControl::endIfRecording() {
    if (!recording) return;
    endRecord();
    stopBlinking();
}

void RecordControl::failRunning(const std::string& why) {
    stage::logWarning("recording failed: %s", why.c_str());
    // Ending goes through endIfRecording, so the blinking stops too. The notice below appears even
    // when no control is recording.
    if (recordingControl) recordingControl->endIfRecording();
    PlayNotice::showOnRunningScreen("The take could not be saved: " + why);
}

#pragma once
// The record button of a play screen: the first tap has the host start a recording, the
// next one stop it. Meanwhile the button blinks and the time text shows how long the
// recording has run, refreshed by the screen's per-frame update. When the host says the
// recording failed, the control stops as if tapped and a notice on the screen says the
// take could not be saved, and why.
#include <string>

#include "stage/core/Node.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

class RecordControl {
public:
    // `screen` owns this control and runs its per-frame update while recording.
    explicit RecordControl(stage::Node* givenScreen) : screen(givenScreen) {}
    ~RecordControl();
    RecordControl(const RecordControl&) = delete;
    RecordControl& operator=(const RecordControl&) = delete;

    // Widgets of the screen's own layout, so they live as long as the screen.
    void setWidgets(stage::Button* recordButton, stage::Text* timeText);

    // The record button's click.
    void menuRecordCallback();
    void beginRecord();
    void endRecord();
    // The screen's per-frame update while recording.
    void update();
    // A screen leaving the stage ends its recording: nothing could stop it afterwards.
    void endIfRecording();
    // The host could not start the recording, or it stopped on an error: the control
    // that is recording ends (the host is told "stopRecord", which closes what was
    // written), and the running screen's notice gives `why`.
    static void failRunning(const std::string& why);

    bool isRecording() const { return recording; }
    // Wall-clock seconds at the start; 0 while idle.
    double getRecordingStart() const { return recordingStart; }

private:
    void stopBlinking();

    stage::Node* screen;                    // not owned: the screen owns us
    stage::Button* recordButton = nullptr;  // not owned: in the screen's layout
    stage::Text* timeText = nullptr;        // not owned: in the screen's layout
    bool recording = false;
    double recordingStart = 0;
};

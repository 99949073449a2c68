#pragma once
// The play screen with two keyboards stacked, each with its own scroll bar, arrow set
// and stored position; both share one zoom and the label setting.
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Play/GiftBadge.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Play/RecordControl.h"
#include "Classes/Play/ScrollArrows.h"
#include "stage/core/Layer.h"

class PianoKeyLayer;

class DoubleLayer : public stage::Layer, public SettingsTarget {
public:
    // Null when a part of the screen cannot be made.
    static DoubleLayer* create();
    bool init() override;
    // The recording clock, scheduled only while a recording runs.
    void update(float dt) override;
    // Ends a running recording.
    void onExit() override;

    // What the settings panel calls.
    float getPianoSizeX() override;
    void setPianoScale(float scale) override;
    void setTextVist(bool visible) override;
    void setSustainButtonVisible(bool shown) override { showSustainButton(this, shown); }

    void menuBackCallback(stage::Ref* sender);
    void menuSetCallback(stage::Ref* sender);
    void menuRecordCallback(stage::Ref* sender);
    void menuMainCallback(stage::Ref* sender);
    void menuListCallback(stage::Ref* sender);
    void menuGitfCallback(stage::Ref* sender);
    // Arrow handlers: `phase` is the widget touch phase.
    void menuLCallBack(stage::Ref* sender, int phase);
    void menuSpeedLCallBack(stage::Ref* sender, int phase);
    void menuRCallBack(stage::Ref* sender, int phase);
    void menuSpeedRCallBack(stage::Ref* sender, int phase);
    // Value-changed of "control" and "control2": each moves its keyboard and stores its
    // position.
    void slideCallback(stage::Ref* sender, int event);
    void slideCallback2(stage::Ref* sender, int event);
    // The 1 s gift-count poll.
    void numUpdate(float elapsed);
    void beginRecord();
    void endRecord();

protected:
    DoubleLayer();

private:
    PianoKeyLayer* keyboard1 = nullptr;  // not owned: our child "keyLayer1"
    PianoKeyLayer* keyboard2 = nullptr;  // not owned: our child "keyLayer2"
    RecordControl record{this};
    GiftBadge gift;
    ScrollArrows arrows{this, ScrollArrows::kFirstBarNames, "control", "control2"};
};

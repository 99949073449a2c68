#pragma once
// The play screen with one keyboard along the bottom, the scroll bar above it and the
// button bar on top. The scroll position and the zoom are kept in the settings and
// restored when the screen is made again.
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Play/GiftBadge.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Play/RecordControl.h"
#include "Classes/Play/ScrollArrows.h"
#include "stage/core/Layer.h"

class PianoKeyLayer;

class SingleLayer : public stage::Layer, public SettingsTarget {
public:
    // Null when a part of the screen cannot be made.
    static SingleLayer* create();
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
    // Value-changed of "control": moves the keyboard and stores the position.
    void slideCallback(stage::Ref* sender, int event);
    // The 1 s gift-count poll.
    void numUpdate(float elapsed);
    void beginRecord();
    void endRecord();

protected:
    SingleLayer();

private:
    PianoKeyLayer* keyboard = nullptr;  // not owned: our child "keyLayer1"
    RecordControl record{this};
    GiftBadge gift;
    ScrollArrows arrows{this, ScrollArrows::kSecondBarNames, "control2", "control"};
};

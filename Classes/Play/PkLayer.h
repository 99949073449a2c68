#pragma once
// The duel screen: one keyboard along the bottom edge and one along the top edge,
// mirrored top to bottom so that its keys face a player sitting at that edge. Each has
// its own scroll bar, arrow set and stored position; both share one zoom.
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Play/PlayScreenBar.h"
#include "Classes/Play/PlayScreenParts.h"
#include "stage/core/Layer.h"

class PianoKeyLayer;

class PkLayer : public stage::Layer, public SettingsTarget, public PlayScreenBar<PkLayer> {
public:
    // Null when a part of the screen cannot be made.
    static PkLayer* create();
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

    // The panels' cards go to this screen's own places, without their "r_up2_2".
    void menuSetCallback(stage::Ref* sender);
    void menuListCallback(stage::Ref* sender);
    // Value-changed of "control" and "control2": each moves its keyboard and stores its
    // position.
    void slideCallback(stage::Ref* sender, int event);
    void slideCallback2(stage::Ref* sender, int event);

protected:
    PkLayer();

private:
    PianoKeyLayer* keyboard1 = nullptr;  // not owned: our child "keyLayer1"
    PianoKeyLayer* keyboard2 = nullptr;  // not owned: our child "keyLayer2"
};

#pragma once
// The play screen with two keyboards stacked, each with its own scroll bar, arrow set
// and stored position; both share one zoom and the label setting.
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Play/PlayScreenBar.h"
#include "Classes/Play/PlayScreenParts.h"
#include "stage/core/Layer.h"

class PianoKeyLayer;

class DoubleLayer : public stage::Layer, public SettingsTarget, public PlayScreenBar<DoubleLayer> {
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

    // Value-changed of "control" and "control2": each moves its keyboard and stores its
    // position.
    void slideCallback(stage::Ref* sender, int event);
    void slideCallback2(stage::Ref* sender, int event);

protected:
    DoubleLayer();

private:
    PianoKeyLayer* keyboard1 = nullptr;  // not owned: our child "keyLayer1"
    PianoKeyLayer* keyboard2 = nullptr;  // not owned: our child "keyLayer2"
};

#pragma once
// The play screen with one keyboard along the bottom, the scroll bar above it and the
// button bar on top. The scroll position and the zoom are kept in the settings and
// restored when the screen is made again.
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Play/PlayScreenBar.h"
#include "Classes/Play/PlayScreenParts.h"
#include "stage/core/Layer.h"

class PianoKeyLayer;

class SingleLayer : public stage::Layer, public SettingsTarget, public PlayScreenBar<SingleLayer> {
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

    // Value-changed of "control": moves the keyboard and stores the position.
    void slideCallback(stage::Ref* sender, int event);

protected:
    SingleLayer();

private:
    PianoKeyLayer* keyboard = nullptr;  // not owned: our child "keyLayer1"
};

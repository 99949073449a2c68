#pragma once
// The start menu: six buttons, two for each keyboard layout. Choosing one stores the
// layout and opens its play screen; the back key returns to the stored one. Rebuilt on
// every visit, and every build asks the host for an interstitial advertisement.
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

class StartScene : public stage::Layer {
public:
    static stage::Scene* createScene();
    static StartScene* create();
    // Loaded ahead by the loading scene.
    static constexpr const char* kBackgroundPicture = "s_bg.jpg";

    // Overrides in the order of the engine's slots.
    bool init() override;

    // The six buttons' touch handler: only a release inside (phase 2) acts, taking the
    // sender's tag as the layout index.
    void menuStartCallBack(stage::Ref* sender, int phase);
    // The back key: the play screen of the stored layout, without a sound.
    void onKeyReleased(int keyCode);

private:
    StartScene() = default;
};

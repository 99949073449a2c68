#pragma once
// The scene of the play screen of the stored layout. It is itself the scene, holding
// one screen, and hands the back key to the host while no panel is open on it.
#include "stage/core/Scene.h"

// The layout index of the play screen (0 duel, 1 single, 2 double); 1 at start. Set
// from the preferences by each new GameScene and by the start menu. Main thread only.
extern int curIndex;

class GameScene : public stage::Scene {
public:
    // Null when initialisation fails.
    static GameScene* createScene();
    bool init() override;

    // The host's "KeyBackClick" for the back key, unless the screen shows a panel.
    void onKeyReleased(int keyCode);

private:
    GameScene() = default;
};

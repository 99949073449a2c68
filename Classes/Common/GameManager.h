#pragma once
// Moves the app between its scenes with a fade through black, and plays the two
// button sounds.
#include "Classes/Common/SceneStyle.h"

class GameManager {
public:
    // Created on first use, never deleted.
    static GameManager* getInstance();

    // Start: the start menu over 0.5 s; Game: a new game scene over 0.3 s.
    void changeScene(SceneStyle style);
    // A random white-key note from "w_21.mp3" to "w_41.mp3", for screen changes and
    // opening panels.
    void playBtnEffect();
    // The plain click, for arrows and inside panels.
    void playBtnEffect2();

private:
    GameManager() = default;
};

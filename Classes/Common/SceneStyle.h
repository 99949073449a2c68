#pragma once
// Where GameManager::changeScene goes. Only these two values lead anywhere; any other
// value a caller passes is ignored.
enum class SceneStyle : int {
    Start = 1,  // the start menu
    Game = 3,   // the play screen of the stored layout
};

namespace stage {
class Scene;
}

// A new scene of `style` (Start or Game). Defined by the shell, which knows its scenes
// (Classes/Shell/SceneOfStyle.cpp), so what every screen uses sits below the screens.
stage::Scene* createSceneOf(SceneStyle style);

#pragma once
// Where GameManager::changeScene goes. Only these two values lead anywhere; any other
// value a caller passes is ignored.
enum class SceneStyle : int {
    Start = 1,  // the start menu
    Game = 3,   // the play screen of the stored layout
};

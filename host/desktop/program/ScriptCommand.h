#pragma once
// One line of an input script, as read.
#include <string>

#include "stage/core/Vec2.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        Cancel,
        KeyBack,
        KeyEnter,
        KeyDown,
        KeyUp,
        Tap,
        WaitFor,
        Type,
        Screenshot,
        Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;          // 1-based, in the script's text
    double seconds = 0;    // Wait
    int touchId = 0;       // Down, Move, Up, Cancel
    stage::Vec2 location;  // Down, Move, Up, Cancel: design points, origin at the bottom left
    std::string text;      // Tap, WaitFor: node name; KeyDown, KeyUp: SDL key name; Type: the text;
                           // Screenshot: the file name
};

}  // namespace desktop

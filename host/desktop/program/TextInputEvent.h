#pragma once
// What the keyboard sends to a focused text entry.
#include <string>

namespace desktop {

struct TextInputEvent {
    enum class Kind {
        Insert,
        Compose,
        Backspace,
        Return,
        Delete,
        Cancel,
        MoveLeft,
        MoveRight,
        MoveHome,
        MoveEnd,
        SelectAll,
        Paste
    };
    Kind kind;
    std::string text;              // UTF-8, for Insert (committed), Compose (still being composed) and Paste
    bool extendSelection = false;  // the Move kinds, with Shift held
};

}  // namespace desktop

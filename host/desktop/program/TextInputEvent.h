#pragma once
// What the keyboard sends to a focused text entry.
#include <string>

namespace desktop {

struct TextInputEvent {
    enum class Kind { Insert, Compose, Backspace, Return };
    Kind kind;
    std::string text;  // UTF-8, for Insert (committed) and Compose (still being composed)
};

}  // namespace desktop

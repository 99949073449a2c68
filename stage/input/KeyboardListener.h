#pragma once
#include <functional>

#include "stage/input/EventListener.h"

namespace stage {

// Key presses and releases with engine key codes. Every listener hears every key.
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace stage

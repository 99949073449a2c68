#pragma once
#include <functional>

#include "stage/core/Vec2.h"
#include "stage/input/EventListener.h"

namespace stage {

// A mouse wheel (or a touchpad's two-finger scroll) over the screen: at `location` in
// design points, `steps` in wheel notches, x to the right and y away from the person.
// Listeners hear it topmost first; the first that answers true takes it.
class ScrollListener : public EventListener {
public:
    static ScrollListener* create();
    std::function<bool(Vec2 location, Vec2 steps)> onScroll;
};

}  // namespace stage

#pragma once
#include <functional>
#include <vector>

#include "stage/input/EventListener.h"
#include "stage/input/Touch.h"

namespace stage {

// Hears, per event, every touch that no one-by-one listener swallowed.
class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

}  // namespace stage

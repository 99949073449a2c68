#pragma once
#include "stage/core/Vec2.h"

namespace stage {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A finger as the platform reports it: a small id reused like Android pointer ids.
struct TouchPoint {
    int id;
    Vec2 location;
    float pressure = 0;  // 0..1 where the device reports it; 0 when it does not
};

}  // namespace stage

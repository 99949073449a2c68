/*
 * Finds the straight-line distance: (1, 2) to (4, 6) gives 5.
 */
#include "stage/core/Vec2.h"

#include <cmath>

namespace stage {

float Vec2::distance(Vec2 o) const { return std::hypot(x - o.x, y - o.y); }

}  // namespace stage

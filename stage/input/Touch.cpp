/*
 * Tracks a finger's locations, all equal at first, and maps one into node space.
 */
#include "stage/input/Touch.h"

#include "stage/core/Node.h"

namespace stage {

Touch* Touch::create(int id, Vec2 location) { return created(new Touch(id, location)); }

Touch::Touch(int touchId, Vec2 at) : id(touchId), location(at), startLocation(at), previousLocation(at) {}

void Touch::moveTo(Vec2 value) {
    // Must come first, or the old location would be lost.
    previousLocation = location;
    location = value;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return {};
    return convertToNodeSpace(touch->getLocation());
}

}  // namespace stage

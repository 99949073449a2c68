/*
 * Moves a node's opacity in a straight line from the value it has at the start to a fixed end
 * value.
 */
#include "stage/actions/FadeTo.h"

#include <cmath>

#include "stage/core/Node.h"

namespace stage {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return created(new FadeTo(duration, opacity)); }

FadeTo::FadeTo(float seconds, uint8_t opacity) : FiniteTimeAction(seconds), endOpacity(opacity) {}

void FadeTo::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    // Read at the start, not at creation, so earlier changes to the node count.
    startOpacity = value->getOpacity();
}

void FadeTo::update(float progress) {
    if (!target) return;
    float opacity = startOpacity + (float(endOpacity) - float(startOpacity)) * progress;
    // Rounds to nearest: halfway from 0 to 255 is 127.5, which becomes 128.
    target->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
}

Action* FadeTo::clone() const { return create(duration, endOpacity); }

}  // namespace stage

/*
 * Moves a node in a straight line from where it stands at the start to a fixed destination.
 */
#include "stage/actions/MoveTo.h"

#include "stage/core/Node.h"

namespace stage {

MoveTo* MoveTo::create(float duration, Vec2 destination) { return created(new MoveTo(duration, destination)); }

MoveTo::MoveTo(float seconds, Vec2 endPoint) : FiniteTimeAction(seconds), destination(endPoint) {}

void MoveTo::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    start = value->getPosition();
}

void MoveTo::update(float progress) {
    // From (10, 0) to (30, 40), progress 0.25 gives (15, 10).
    if (target) target->setPosition(start + (destination - start) * progress);
}

Action* MoveTo::clone() const { return create(duration, destination); }

}  // namespace stage

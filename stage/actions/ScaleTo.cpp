/*
 * Changes a node's two scale factors in a straight line from their values at the start to fixed
 * end values, each axis on its own.
 */
#include "stage/actions/ScaleTo.h"

#include "stage/core/Node.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return created(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float seconds, float scaleX, float scaleY) : FiniteTimeAction(seconds), endX(scaleX), endY(scaleY) {}

void ScaleTo::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    startX = value->getScaleX();
    startY = value->getScaleY();
}

void ScaleTo::update(float progress) {
    // From 1 to 3, progress 0.5 gives 2. After stop the target is null and nothing is set.
    if (target) target->setScale(startX + (endX - startX) * progress, startY + (endY - startY) * progress);
}

Action* ScaleTo::clone() const { return create(duration, endX, endY); }

}  // namespace stage

/*
 * A timed move to an absolute position in the parent's space.
 */
#pragma once
#include "stage/actions/FiniteTimeAction.h"
#include "stage/core/Vec2.h"

namespace stage {

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float duration, Vec2 destination);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    MoveTo(float duration, Vec2 destination);
    // start is taken from the target at each start, so a repeated run begins wherever the node
    // then is.
    Vec2 start, destination;
};

}  // namespace stage

#pragma once
#include "stage/core/Action.h"

namespace stage {

// An action with a duration; update(t) receives progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float progress) = 0;
    // Time run since the start; past the duration by the last step's overshoot.
    float getElapsed() const { return elapsed; }

protected:
    explicit FiniteTimeAction(float duration);
    float duration;
    float elapsed = 0;
};

}  // namespace stage

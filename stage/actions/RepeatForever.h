/*
 * An endless wrapper around a finite action; it has no duration, so it derives from Action and
 * cannot go inside a Sequence.
 */
#pragma once
#include "stage/actions/FiniteTimeAction.h"
#include "stage/core/RefPtr.h"

namespace stage {

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Keeps the manager from ever ending it by itself.
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;

private:
    explicit RepeatForever(FiniteTimeAction* inner);
    RefPtr<FiniteTimeAction> inner;
};

}  // namespace stage

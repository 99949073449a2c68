/*
 * A timed action without any effect on its target.
 */
#pragma once
#include "stage/actions/FiniteTimeAction.h"

namespace stage {

class Delay : public FiniteTimeAction {
public:
    static Delay* create(float duration);
    // Empty on purpose: the base's step still counts the time.
    void update(float) override {}
    Action* clone() const override;

private:
    explicit Delay(float duration);
};

}  // namespace stage

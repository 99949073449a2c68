#pragma once
#include "stage/actions/FiniteTimeAction.h"
#include "stage/core/RefPtr.h"

namespace stage {

// Progress eased as t^(1/rate): fast start, slow end.
class EaseOut : public FiniteTimeAction {
public:
    static EaseOut* create(FiniteTimeAction* inner, float rate);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    EaseOut(FiniteTimeAction* inner, float rate);
    RefPtr<FiniteTimeAction> inner;
    float rate;
};

}  // namespace stage

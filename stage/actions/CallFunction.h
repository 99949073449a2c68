/*
 * A zero-duration action holding one callback, which a composite can run as a step among timed
 * ones.
 */
#pragma once
#include <functional>
#include "stage/actions/FiniteTimeAction.h"

namespace stage {

// Calls a function once, instantly.
class CallFunction : public FiniteTimeAction {
public:
    static CallFunction* create(std::function<void()> function);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    explicit CallFunction(std::function<void()> function);
    std::function<void()> function;
    // Cleared at each start, since a composite may send progress 1 repeatedly.
    bool called = false;
};

}  // namespace stage

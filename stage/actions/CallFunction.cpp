#include "stage/actions/CallFunction.h"

namespace stage {

CallFunction* CallFunction::create(std::function<void()> function) {
    return created(new CallFunction(std::move(function)));
}

CallFunction::CallFunction(std::function<void()> call) : FiniteTimeAction(0), function(std::move(call)) {}

void CallFunction::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    called = false;
}

void CallFunction::update(float) {
    if (called || !function) return;
    called = true;
    // A copy: the function may stop this action, which may free it.
    std::function<void()> call = function;
    call();
}

Action* CallFunction::clone() const { return create(function); }

}  // namespace stage

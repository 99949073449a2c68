#include "stage/actions/FiniteTimeAction.h"

#include <algorithm>

namespace stage {
namespace {
// Float sums of frame times land a hair short of round durations (120 × 1/60 < 2).
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

FiniteTimeAction::FiniteTimeAction(float seconds) : duration(std::max(0.0f, seconds)) {}

void FiniteTimeAction::startWithTarget(Node* value) {
    Action::startWithTarget(value);
    elapsed = 0;
}

void FiniteTimeAction::step(float dt) {
    elapsed += dt;
    update(isDone() ? 1.0f : elapsed / duration);
}

bool FiniteTimeAction::isDone() const { return elapsed >= duration - kTimeEpsilon; }

}  // namespace stage

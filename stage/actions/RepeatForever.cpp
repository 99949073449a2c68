/*
 * Runs a finite action over and over until stopped from outside. It passes step, not update, to
 * the inner action, so the inner one keeps its own clock.
 */
#include "stage/actions/RepeatForever.h"

#include "stage/platform/Log.h"

namespace stage {

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
    if (!inner) {
        logWarning("RepeatForever::create: null action refused");
        return nullptr;
    }
    return created(new RepeatForever(inner));
}

RepeatForever::RepeatForever(FiniteTimeAction* innerAction) : inner(innerAction) {}

void RepeatForever::startWithTarget(Node* value) {
    Action::startWithTarget(value);
    inner->startWithTarget(value);
}

void RepeatForever::step(float dt) {
    inner->step(dt);
    // The inner step may have run a callback that stopped this action; without a target there is
    // nothing to restart on.
    if (!target || !inner->isDone()) return;
    // Restart, carrying the overshoot so the rounds keep their rhythm.
    float overshoot = inner->getElapsed() - inner->getDuration();
    inner->stop();
    inner->startWithTarget(target);
    // For a 1 s round that reached 1.02 s, the new round begins 0.02 s in.
    if (overshoot > 0) inner->step(overshoot);
}

void RepeatForever::stop() {
    inner->stop();
    Action::stop();
}

Action* RepeatForever::clone() const { return create(static_cast<FiniteTimeAction*>(inner->clone())); }

}  // namespace stage

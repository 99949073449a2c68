/*
 * Bends the progress given to another action. The base class times the eased action itself; the
 * inner one is never stepped, it just gets start, update and stop passed on.
 */
#include "stage/actions/EaseOut.h"

#include <cmath>

#include "stage/platform/Log.h"

namespace stage {

EaseOut* EaseOut::create(FiniteTimeAction* inner, float rate) {
    if (!inner || rate <= 0) {
        logWarning("EaseOut::create: needs an inner action and a positive rate");
        return nullptr;
    }
    return created(new EaseOut(inner, rate));
}

// Reads the inner action's duration, so create must have refused null before this runs.
EaseOut::EaseOut(FiniteTimeAction* innerAction, float easeRate)
    : FiniteTimeAction(innerAction->getDuration()), inner(innerAction), rate(easeRate) {}

void EaseOut::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    inner->startWithTarget(value);
}

// With rate 2, progress 0.25 reaches the inner action as 0.5; 0 and 1 stay unchanged.
void EaseOut::update(float progress) { inner->update(std::pow(progress, 1.0f / rate)); }

void EaseOut::stop() {
    inner->stop();
    FiniteTimeAction::stop();
}

Action* EaseOut::clone() const { return create(static_cast<FiniteTimeAction*>(inner->clone()), rate); }

}  // namespace stage

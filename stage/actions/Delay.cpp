/*
 * Builds and copies an action that only lets its duration pass.
 */
#include "stage/actions/Delay.h"

namespace stage {

Delay* Delay::create(float duration) { return created(new Delay(duration)); }

Delay::Delay(float duration) : FiniteTimeAction(duration) {}

Action* Delay::clone() const { return create(duration); }

}  // namespace stage

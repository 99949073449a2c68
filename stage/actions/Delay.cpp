/*
 * Builds and copies an action that does nothing but let time pass.
 */
#include "stage/actions/Delay.h"

namespace stage {

Delay* Delay::create(float duration) { return created(new Delay(duration)); }

Delay::Delay(float seconds) : FiniteTimeAction(seconds) {}

Action* Delay::clone() const { return create(duration); }

}  // namespace stage

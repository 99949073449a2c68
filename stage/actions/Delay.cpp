#include "stage/actions/Delay.h"

namespace stage {

Delay* Delay::create(float duration) { return static_cast<Delay*>((new Delay(duration))->autorelease()); }

Delay::Delay(float duration) : FiniteTimeAction(duration) {}

Action* Delay::clone() const { return create(duration); }

}  // namespace stage

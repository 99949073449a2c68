/*
 * A FadeTo whose end is fixed at 0, so a copy needs just the duration.
 */
#include "stage/actions/FadeOut.h"

namespace stage {

FadeOut* FadeOut::create(float duration) { return created(new FadeOut(duration)); }

FadeOut::FadeOut(float seconds) : FadeTo(seconds, 0) {}

Action* FadeOut::clone() const { return create(duration); }

}  // namespace stage

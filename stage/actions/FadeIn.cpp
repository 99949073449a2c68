/*
 * A fade with its end fixed at 255, from whatever opacity the target has.
 */
#include "stage/actions/FadeIn.h"

namespace stage {

FadeIn* FadeIn::create(float duration) { return created(new FadeIn(duration)); }

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

Action* FadeIn::clone() const { return create(duration); }

}  // namespace stage

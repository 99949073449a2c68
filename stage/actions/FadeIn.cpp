/*
 * A FadeTo whose end is fixed at 255, so a copy needs just the duration.
 */
#include "stage/actions/FadeIn.h"

namespace stage {

FadeIn* FadeIn::create(float duration) { return created(new FadeIn(duration)); }

FadeIn::FadeIn(float seconds) : FadeTo(seconds, 255) {}

Action* FadeIn::clone() const { return create(duration); }

}  // namespace stage

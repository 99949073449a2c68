#include "stage/actions/FadeIn.h"

namespace stage {

FadeIn* FadeIn::create(float duration) { return static_cast<FadeIn*>((new FadeIn(duration))->autorelease()); }

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

Action* FadeIn::clone() const { return create(duration); }

}  // namespace stage

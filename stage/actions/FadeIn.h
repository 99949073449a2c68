#pragma once
#include "stage/actions/FadeTo.h"

namespace stage {

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;

private:
    explicit FadeIn(float duration);
};

}  // namespace stage

#pragma once
#include "stage/actions/FadeTo.h"

namespace stage {

// To zero opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;

private:
    explicit FadeOut(float duration);
};

}  // namespace stage

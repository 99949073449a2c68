/*
 * A timed change to absolute scale factors, the same for both axes or one for each.
 */
#pragma once
#include "stage/actions/FiniteTimeAction.h"

namespace stage {

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    ScaleTo(float duration, float scaleX, float scaleY);
    // The start pair is overwritten from the target at each start; the end pair never changes
    // after construction.
    float startX = 1, startY = 1, endX, endY;
};

}  // namespace stage

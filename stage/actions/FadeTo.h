/*
 * An opacity change over time, and the base for fades with a fixed end.
 */
#pragma once
#include <cstdint>
#include "stage/actions/FiniteTimeAction.h"

namespace stage {

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity);
    // The start value is replaced on each start; the end value stays for the action's life.
    uint8_t startOpacity = 255, endOpacity;
};

}  // namespace stage

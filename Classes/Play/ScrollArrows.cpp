/*
 * Turns a tap on an arrow into a step of a scroll bar's value. onTouch picks the bar by the
 * sender's name, and steppedValue computes the new value within the bar's bound. The bar is looked
 * up at each tap, so one that was never added is simply skipped.
 */
#include "Classes/Play/ScrollArrows.h"

#include <utility>

#include "Classes/Common/GameManager.h"
#include "Classes/ZP/ZP_ControlLine.h"

namespace {

constexpr int kEndedInside = 2;
constexpr double kStep = 0.05;
constexpr double kSpeedStep = 0.15;

double stepOf(ArrowStep step) {
    switch (step) {
        case ArrowStep::Left: return -kStep;
        case ArrowStep::SpeedLeft: return -kSpeedStep;
        case ArrowStep::Right: return kStep;
        case ArrowStep::SpeedRight: return kSpeedStep;
    }
    return 0;
}

// In double, then rounded to the bar's float; held only against the bound it moves towards.
float steppedValue(float value, ArrowStep step, float minAllowed, float maxAllowed) {
    const double delta = stepOf(step);
    const float next = static_cast<float>(static_cast<double>(value) + delta);
    // With a maximum of 1, SpeedRight from 0.95 gives 1.1 and is held to 1. Left from 1.2 gives
    // 1.15, since a step down is checked against the minimum only.
    if (delta < 0) return next < minAllowed ? minAllowed : next;
    return next > maxAllowed ? maxAllowed : next;
}

}  // namespace

ScrollArrows::ScrollArrows(stage::Node* givenScreen, const Names& givenNames, std::string givenNamedBar,
                           std::string givenOtherBar)
    : screen(givenScreen), names(givenNames), namedBar(std::move(givenNamedBar)), otherBar(std::move(givenOtherBar)) {}

void ScrollArrows::onTouch(stage::Ref* sender, int phase, ArrowStep step) {
    if (phase != kEndedInside) return;
    GameManager::getInstance()->playBtnEffect2();
    const auto* button = dynamic_cast<stage::Node*>(sender);
    // The name must be the one for this very step: "btnL2" arriving with ArrowStep::Right counts
    // as the other set.
    const bool named = button && button->getName() == names[static_cast<size_t>(step)];
    auto* bar = dynamic_cast<ZP_ControlLine*>(screen->getChildByName(named ? namedBar : otherBar));
    if (!bar) return;
    bar->setValue(steppedValue(bar->getValue(), step, bar->getMinimumAllowedValue(), bar->getMaximumAllowedValue()));
}

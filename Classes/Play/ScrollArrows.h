#pragma once
// The four arrow buttons beside a keyboard: each tap steps a scroll bar by a small or a
// large step, never past the bar's allowed range in the direction of travel. A screen
// with two keyboards tells the two sets apart by the node names of one set's buttons.
#include <array>
#include <string>

#include "stage/core/Node.h"

// Also the index into a set of button names.
enum class ArrowStep { Left, SpeedLeft, Right, SpeedRight };

class ScrollArrows {
public:
    // One name per step, in the order of ArrowStep.
    using Names = std::array<const char*, 4>;
    // The set that drives "control2" on the single and duel screens, and the set that
    // drives "control" on the double screen.
    static constexpr Names kSecondBarNames{"btnL2", "btnLSpeed2", "btnR2", "btnRSpeed2"};
    static constexpr Names kFirstBarNames{"btnL1", "btnLSpeed1", "btnR1", "btnRSpeed1"};

    // A sender bearing the name for its step in `names` acts on the bar `namedBar`; every
    // other sender on `otherBar`. Bars are looked up among `screen`'s children, so either
    // may be absent. `screen` owns this object.
    ScrollArrows(stage::Node* screen, const Names& names, std::string namedBar, std::string otherBar);

    // An arrow's touch handler: acts only on a touch ended inside (phase 2).
    void onTouch(stage::Ref* sender, int phase, ArrowStep step);

private:
    stage::Node* screen;  // not owned: the screen owns us
    Names names;
    std::string namedBar;
    std::string otherBar;
};

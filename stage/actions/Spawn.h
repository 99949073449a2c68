/*
 * A finite action that hands its target to several others at the same moment.
 */
#pragma once
#include <initializer_list>
#include <vector>

#include "stage/actions/FiniteTimeAction.h"
#include "stage/core/RefPtr.h"

namespace stage {

// All at once; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    // Given their updates in list order, so where two set the same property the later one wins.
    std::vector<RefPtr<FiniteTimeAction>> actions;
};

}  // namespace stage

/*
 * A finite action made of others, lasting as long as their durations added up.
 */
#pragma once
#include <initializer_list>
#include <vector>

#include "stage/actions/FiniteTimeAction.h"
#include "stage/core/RefPtr.h"

namespace stage {

// One after another.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions;
    std::vector<float> ends;  // cumulative end times
    // Index of the action whose turn it is; equals actions.size() when all have finished.
    size_t current = 0;
    // Whether that action has had its startWithTarget for this run.
    bool currentStarted = false;
};

}  // namespace stage

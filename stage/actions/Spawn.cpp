/*
 * Runs several finite actions side by side on one target. All start together, and each update
 * converts the shared progress to seconds and then to each action's own progress. The shorter ones
 * stay at progress 1 until the whole group is stopped.
 */
#include "stage/actions/Spawn.h"

#include <algorithm>

#include "stage/platform/Log.h"

namespace stage {
namespace {
std::vector<RefPtr<FiniteTimeAction>> nonNull(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions) {
        if (a)
            kept.emplace_back(a);
        else
            logWarning("Spawn::create: null action skipped");
    }
    return kept;
}

// Zero for an empty list, so such a group is done at its first step.
float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
}  // namespace

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) { return created(new Spawn(nonNull(actions))); }

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> list)
    : FiniteTimeAction(longestDuration(list)), actions(std::move(list)) {}

void Spawn::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    for (const auto& a : actions) a->startWithTarget(value);
}

void Spawn::update(float progress) {
    float now = progress * duration;
    for (const auto& a : actions) {
        float d = a->getDuration();
        // With durations 1 and 4 and progress 0.5, now is 2: the first gets 1, the second 0.5. A
        // zero duration goes straight to 1, which avoids dividing by it.
        a->update(d > 0 ? std::min(1.0f, now / d) : 1.0f);
        // An action may have stopped the spawn (a call that removes the node).
        if (!target) return;
    }
}

void Spawn::stop() {
    // Finished actions are stopped here too, as update never stops them.
    for (const auto& a : actions) a->stop();
    FiniteTimeAction::stop();
}

Action* Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions) copies.emplace_back(static_cast<FiniteTimeAction*>(a->clone()));
    return created(new Spawn(std::move(copies)));
}

}  // namespace stage

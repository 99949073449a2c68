/*
 * Plays finite actions in order on one timeline. Progress is turned into seconds and compared with
 * the cumulative end times, and each action is started when its turn comes, brought to progress 1
 * and stopped before the next one starts. One update can pass through several actions.
 */
#include "stage/actions/Sequence.h"

#include <algorithm>

#include "stage/platform/Log.h"

namespace stage {
namespace {
// Lets an action finish although float rounding left the time slightly before its end.
constexpr float kTimeEpsilon = 1e-4f;

std::vector<RefPtr<FiniteTimeAction>> nonNull(std::initializer_list<FiniteTimeAction*> actions, const char* who) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions) {
        if (a)
            kept.emplace_back(a);
        else
            logWarning("%s::create: null action skipped", who);
    }
    return kept;
}

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float sum = 0;
    for (const auto& a : actions) sum += a->getDuration();
    return sum;
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return created(new Sequence(nonNull(actions, "Sequence")));
}

// The base is initialised before the member, so list is still full when its durations are summed.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> list)
    : FiniteTimeAction(totalDuration(list)), actions(std::move(list)) {
    float end = 0;
    // Durations 1, 0 and 2 give ends 1, 1 and 3.
    for (const auto& a : actions) ends.push_back(end += a->getDuration());
}

void Sequence::startWithTarget(Node* value) {
    FiniteTimeAction::startWithTarget(value);
    current = 0;
    currentStarted = false;
}

void Sequence::update(float progress) {
    float now = progress * duration;
    // Finishes every action whose end has passed, so time left over from one frame
    // carries into the next action.
    while (current < actions.size()) {
        FiniteTimeAction& action = *actions[current];
        if (!currentStarted) {
            // Started this late so that it reads the node's state as the previous action left it.
            action.startWithTarget(target);
            currentStarted = true;
        }
        float begin = current == 0 ? 0 : ends[current - 1];
        if (now < ends[current] - kTimeEpsilon) {
            // Clamped because the previous action may have finished up to kTimeEpsilon early,
            // which makes now - begin slightly negative. With durations 1 and 2 and progress 0.5,
            // now is 1.5 and the second action gets 0.25.
            action.update(std::clamp((now - begin) / action.getDuration(), 0.0f, 1.0f));
            return;
        }
        action.update(1);
        // The action may have stopped the sequence (a call that removes the node).
        if (!target) return;
        action.stop();
        ++current;
        currentStarted = false;
    }
}

void Sequence::stop() {
    // Earlier actions were already stopped by update, and later ones have not been started.
    if (current < actions.size() && currentStarted) actions[current]->stop();
    FiniteTimeAction::stop();
}

Action* Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions) copies.emplace_back(static_cast<FiniteTimeAction*>(a->clone()));
    return created(new Sequence(std::move(copies)));
}

}  // namespace stage

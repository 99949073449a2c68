/*
 * Holds the actions of many nodes in one list and steps them each tick. An entry goes from added
 * to started to removed; it starts at once if its target is running, otherwise in the first tick
 * that finds it running. Removal first marks the entry and erases it once no tick is in progress,
 * so indices stay valid while actions change the list.
 */
#include "stage/core/ActionManager.h"

#include <algorithm>

#include "stage/core/Action.h"
#include "stage/core/Node.h"
#include "stage/platform/Log.h"

namespace stage {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        logWarning("ActionManager::addAction: null %s refused", action ? "target" : "action");
        return;
    }
    // Entries marked removed do not count, so an action stopped during a tick can be added again
    // in that same tick.
    bool running =
        std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return !e.removed && e.action == action; });
    if (running) {
        logWarning("ActionManager::addAction: the action is already running, refused");
        return;
    }
    entries.push_back({RefPtr<Action>(action), target, false, false});
    if (target->isRunning()) {
        action->startWithTarget(target);
        entries.back().started = true;
    }
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries) {
        if (e.removed || e.action != action) continue;
        // Marked before stop, so the entry already counts as gone when stop runs.
        e.removed = true;
        action->stop();
    }
    eraseRemoved();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries) {
        if (e.removed || e.target != target) continue;
        e.removed = true;
        // Copy: stop() of a composite may release inner actions, not this one.
        RefPtr<Action> action = e.action;
        action->stop();
    }
    eraseRemoved();
}

size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                             [&](const Entry& e) { return !e.removed && e.target == target; }));
}

// The copied entry keeps its started flag, so the new manager continues without a restart. The two
// managers must differ: pushing into the list being walked would invalidate the loop.
void ActionManager::handOver(Node* target, ActionManager& to) {
    for (Entry& e : entries) {
        if (e.removed || e.target != target) continue;
        to.entries.push_back(e);
        e.removed = true;
    }
    eraseRemoved();
}

void ActionManager::tick(float dt) {
    ++tickDepth;
    // Actions added by actions lie beyond this count and start with the next frame.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries of targets that are not running stay in the list, and no time passes for them.
        if (entries[i].removed || !entries[i].target->isRunning()) continue;
        // Held: the step may remove the node from the graph or stop this very action.
        RefPtr<Action> action = entries[i].action;
        // Entries hold the node by raw pointer, so this reference keeps it alive through the step.
        RefPtr<Node> target(entries[i].target);
        if (!entries[i].started) {
            action->startWithTarget(target.get());
            entries[i].started = true;
        }
        action->step(dt);
        // If the step removed the entry, it was stopped or handed over there and must not be
        // stopped here.
        if (entries[i].removed || !action->isDone()) continue;
        entries[i].removed = true;
        action->stop();
    }
    --tickDepth;
    eraseRemoved();
}

void ActionManager::eraseRemoved() {
    // Erasing now would shift the entries under the loop in tick; its last line calls this again.
    if (tickDepth > 0) return;
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
}

}  // namespace stage

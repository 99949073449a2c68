/*
 * Keeps two flat lists, keyed timers and per-frame updates, and serves them in tick() for nodes
 * that are running. Removal marks an entry; marked entries leave their list at once outside a
 * tick, or when the outermost tick ends, so indices stay valid while callbacks run. Handing a node
 * to another scheduler gives it the live entries and removes them here.
 */
#include "stage/core/Scheduler.h"

#include <algorithm>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"

namespace stage {
namespace {
// Float sums of frame times land a hair short of round intervals (60 × 1/60 < 1).
constexpr float kTimeEpsilon = 1e-4f;

template <class T>
void eraseRemoved(std::vector<T>& entries) {
    std::erase_if(entries, [](const T& e) { return e.removed; });
}
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || isUpdateScheduled(target)) return;
    updates.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : updates)
        if (u.target == target) u.removed = true;
    if (tickDepth == 0) eraseRemoved(updates);
}

void Scheduler::schedule(Node* target, const std::string& key, float interval, std::function<void(float)> callback) {
    if (!target || !callback) return;
    // Comes after the argument checks, so a refused call leaves the timer already under this key
    // running.
    unschedule(target, key);
    timers.push_back({target, key, std::max(0.0f, interval), 0, std::move(callback), false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& t : timers)
        if (t.target == target && t.key == key) t.removed = true;
    if (tickDepth == 0) eraseRemoved(timers);
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& t : timers)
        if (t.target == target) t.removed = true;
    unscheduleUpdate(target);
    if (tickDepth == 0) eraseRemoved(timers);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates.begin(), updates.end(),
                       [&](const Update& u) { return !u.removed && u.target == target; });
}

void Scheduler::handOver(Node* target, Scheduler& to) {
    for (Timer& t : timers) {
        if (t.removed || t.target != target) continue;
        to.timers.push_back(t);
        t.removed = true;
    }
    // Asked before unscheduleAll(), which would already have marked the update removed.
    if (isUpdateScheduled(target)) to.scheduleUpdate(target);
    unscheduleAll(target);
}

void Scheduler::tick(float dt) {
    ++tickDepth;
    // Entries added by callbacks lie beyond these counts and wait for the next frame.
    size_t timerCount = timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = timers[i];
        // The removed test comes first, as a removed entry's node may already be gone. A node that
        // is not running gains no time, so its timer resumes where it stood.
        if (timer.removed || !timer.target->isRunning()) continue;
        timer.elapsed += dt;
        if (timer.elapsed < timer.interval - kTimeEpsilon) continue;
        float passed = timer.interval > 0 ? timer.interval : dt;
        // A timer fires at most once per tick and keeps the rest: interval 0.5 with dt 1.2 passes
        // 0.5 and leaves 0.7, due again next tick. The clamp covers a firing just short of the
        // interval, where the rest is below zero.
        timer.elapsed = timer.interval > 0 ? std::max(0.0f, timer.elapsed - timer.interval) : 0;
        // Copies: the callback may replace its own timer or free its node.
        RefPtr<Node> keep(timer.target);
        std::function<void(float)> callback = timer.callback;
        callback(passed);
    }
    size_t updateCount = updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates[i].removed || !updates[i].target->isRunning()) continue;
        RefPtr<Node> keep(updates[i].target);
        keep->update(dt);
    }
    if (--tickDepth == 0) {
        eraseRemoved(timers);
        eraseRemoved(updates);
    }
}

}  // namespace stage

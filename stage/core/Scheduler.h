#pragma once
// Per-frame updates and interval timers of nodes. A target is served only while it
// is running; timers added or removed from inside a callback take effect safely
// (removed ones never fire again, added ones start with the next frame).
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Node;

class Scheduler {
public:
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, const std::string& key, float interval, std::function<void(float)> callback);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    bool isUpdateScheduled(const Node* target) const;
    // The target's timers go on in `to`, each where it had got to.
    void handOver(Node* target, Scheduler& to);

    // Runs due timers, then per-frame updates.
    void tick(float dt);

private:
    struct Timer {
        Node* target;  // not owned: a node unschedules itself when it goes
        std::string key;
        float interval;
        float elapsed;
        std::function<void(float)> callback;
        bool removed;
    };
    struct Update {
        Node* target;  // not owned
        bool removed;
    };
    std::vector<Timer> timers;
    std::vector<Update> updates;
    int tickDepth = 0;
};

}  // namespace stage

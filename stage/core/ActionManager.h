#pragma once
// The actions of every node. Stepping is safe against actions that stop or add
// actions, or remove their own node, from inside their step.
#include <vector>

#include "stage/core/Action.h"
#include "stage/core/RefPtr.h"

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    size_t getNumberOfRunningActions(const Node* target) const;
    // The target's actions go on in `to`, neither stopped nor started again.
    void handOver(Node* target, ActionManager& to);
    // Steps the actions of running targets; starts actions whose target began running.
    void tick(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;  // not owned: a node drops its actions when it goes; held while stepping
        bool started;
        bool removed;
    };
    void eraseRemoved();
    std::vector<Entry> entries;
    int tickDepth = 0;
};

}  // namespace stage

#pragma once
// Timed changes of a node. An action runs on one target; finite actions end after
// their duration. Actions are owned by the action manager while they run.
#include "stage/core/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
public:
    // Called when the action begins on a target (not owned: the target outlives its actions).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds of the action's own time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Ends the action early or after it is done; it forgets its target.
    virtual void stop();
    // A fresh copy (autoreleased) that can run on another target.
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target; }

protected:
    Node* target = nullptr;
};

}  // namespace stage

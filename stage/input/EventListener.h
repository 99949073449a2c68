#pragma once
// Listeners bound to a node: they hear events only while the node is running and
// visible through its ancestors, and they go when the node leaves the graph.
// Priority is the node's place in the scene graph: the node drawn on top hears first.
#include <functional>
#include <vector>

#include "stage/core/Ref.h"

namespace stage {

class Node;

class EventListener : public Ref {
public:
    Node* getNode() const { return node; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* node = nullptr;  // not owned: the dispatcher drops the listener when the node goes
    bool enabled = true;
    bool removed = false;
    bool listed = false;  // still in the dispatcher's list, perhaps awaiting its erasure
};

}  // namespace stage

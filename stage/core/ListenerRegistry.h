#pragma once
// The input listeners kept beside the tree, as the tree's own code sees them: a node
// that goes takes its listeners along, and a scene change ends every touch in progress.
// The event dispatcher is the registry; the core knows it only through this.
#include <cstddef>

namespace stage {

class Node;

class ListenerRegistry {
public:
    virtual ~ListenerRegistry() = default;

    // Returns how many listeners went.
    virtual size_t removeListenersForNode(Node* node) = 0;
    virtual void cancelAllTouches() = 0;
};

}  // namespace stage

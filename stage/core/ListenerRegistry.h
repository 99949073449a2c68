#pragma once
// The input listeners kept beside the tree, as the tree's own code sees them: a node
// that goes takes its listeners along, a node that moves to another stage's tree hands
// them over, and a scene change ends every touch in progress. The scene manager tells it
// which scene input goes to and whether a transition holds input back. The event
// dispatcher is the registry; the core knows it only through this.
#include <cstddef>

namespace stage {

class EventDispatcher;
class Node;
class Scene;

class ListenerRegistry {
public:
    virtual ~ListenerRegistry() = default;

    // Returns how many listeners went.
    virtual size_t removeListenersForNode(Node* node) = 0;
    virtual void handOverListeners(Node* node, EventDispatcher& to) = 0;
    virtual void cancelAllTouches() = 0;
    // Null when no scene runs.
    virtual void setRunningScene(const Scene* scene, bool inTransition) = 0;
};

}  // namespace stage

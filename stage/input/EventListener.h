#pragma once
// Listeners bound to a node: they hear events only while the node is running and
// visible through its ancestors, and they go when the node leaves the graph.
// Priority is the node's place in the scene graph: the node drawn on top hears first.
#include <functional>
#include <vector>

#include "stage/core/Ref.h"
#include "stage/core/RefPtr.h"
#include "stage/input/Touch.h"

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
};

// Claims single touches. A touch whose began handler returns true belongs to this
// listener for its moved/ended/cancelled phases; when swallowing, listeners below
// never see it.
class TouchOneByOneListener : public EventListener {
public:
    static TouchOneByOneListener* create();
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    void setSwallowTouches(bool value) { swallowTouches = value; }
    bool isSwallowTouches() const { return swallowTouches; }

private:
    friend class EventDispatcher;
    bool swallowTouches = false;
    std::vector<RefPtr<Touch>> claimed;
};

// Hears, per event, every touch that no one-by-one listener swallowed.
class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

// Key presses and releases with engine key codes. Every listener hears every key.
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace stage

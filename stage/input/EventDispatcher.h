#pragma once
// Delivers touches and keys to listeners in scene-graph priority. Adding or removing
// listeners or nodes from inside a handler is safe: changes take effect for the
// next event.
#include <map>
#include <vector>

#include "stage/core/RefPtr.h"
#include "stage/input/KeyboardListener.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchPoint.h"

namespace stage {

class Node;

class EventDispatcher {
public:
    // The listener lives as long as the node stays in the graph (or until removed).
    // A null node is refused with a log line.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    // Returns how many listeners went.
    size_t removeListenersForNode(Node* node);
    size_t getListenerCount() const;
    // Every live listener, for invariant checks.
    std::vector<EventListener*> getListeners() const;

    // From the platform layer or a test: one phase for one or more fingers.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(int keyCode, bool pressed);
    // Ends every touch in progress as cancelled (e.g. the app goes to the background).
    void cancelAllTouches();

    // Test helpers: one finger at a time.
    void touchDown(int id, Vec2 location) { dispatchTouches(TouchPhase::Began, {{id, location}}); }
    void touchMove(int id, Vec2 location) { dispatchTouches(TouchPhase::Moved, {{id, location}}); }
    void touchUp(int id, Vec2 location) { dispatchTouches(TouchPhase::Ended, {{id, location}}); }
    void keyClick(int keyCode) { dispatchKey(keyCode, true); dispatchKey(keyCode, false); }

    // Touches whose finger is down, for invariant checks.
    size_t getActiveTouchCount() const { return activeTouches.size(); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        bool swallowed;  // a one-by-one listener took it: all-at-once listeners never see it
    };
    // Live listeners whose node is on the running scene's drawn graph, topmost first.
    std::vector<RefPtr<EventListener>> listenersByPriority() const;
    void deliverTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void beginTouches(const std::vector<TouchPoint>& points, const std::vector<RefPtr<EventListener>>& order);
    void continueTouches(TouchPhase phase, const std::vector<TouchPoint>& points,
                         const std::vector<RefPtr<EventListener>>& order);
    void eraseRemoved();

    std::vector<RefPtr<EventListener>> listeners;
    std::map<int, ActiveTouch> activeTouches;
    int dispatchDepth = 0;
};

}  // namespace stage

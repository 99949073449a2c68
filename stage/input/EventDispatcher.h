#pragma once
// Delivers touches, keys and notes to listeners in scene-graph priority. Adding or removing
// listeners or nodes from inside a handler is safe: changes take effect for the
// next event.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "stage/core/ListenerRegistry.h"
#include "stage/core/RefPtr.h"
#include "stage/input/InputSink.h"
#include "stage/input/KeyboardListener.h"
#include "stage/input/NoteListener.h"
#include "stage/input/ScrollListener.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/input/TouchPoint.h"

namespace stage {

class Node;
class Scene;

class EventDispatcher : public InputSink, public ListenerRegistry {
public:
    // The listener lives as long as the node stays in the graph (or until removed).
    // A null node is refused with a log line. Either call reaches the dispatcher of the
    // node's scene manager, whichever dispatcher it is made on.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    size_t removeListenersForNode(Node* node) override;
    void handOverListeners(Node* node, EventDispatcher& to) override;
    // Input goes to the running scene, and none while it is in a transition.
    void setRunningScene(const Scene* scene, bool inTransition) override;
    size_t getListenerCount() const;
    // Every live listener, for invariant checks.
    std::vector<EventListener*> getListeners() const;

    // From an input source or a test.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) override;
    void dispatchKey(int keyCode, bool pressed) override;
    void dispatchNote(int note, int velocity, int channel) override;
    void dispatchControl(int controller, int value) override;
    void dispatchScroll(Vec2 location, Vec2 steps) override;
    void cancelAllTouches() override;
    // Whether a note on dispatched now would reach a listener.
    bool takesNotes();

    // Test helpers: one finger at a time.
    void touchDown(int id, Vec2 location) { dispatchTouches(TouchPhase::Began, {{id, location}}); }
    void touchMove(int id, Vec2 location) { dispatchTouches(TouchPhase::Moved, {{id, location}}); }
    void touchUp(int id, Vec2 location) { dispatchTouches(TouchPhase::Ended, {{id, location}}); }
    void keyClick(int keyCode) {
        dispatchKey(keyCode, true);
        dispatchKey(keyCode, false);
    }

    // The touch of a finger now down, or null.
    const Touch* findActiveTouch(int id) const;
    // Touches whose finger is down, for invariant checks.
    size_t getActiveTouchCount() const { return activeTouches.size(); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        bool swallowed;  // a one-by-one listener took it: all-at-once listeners never see it
    };
    // Listeners topmost first, one list per kind.
    struct PriorityOrder {
        std::vector<TouchOneByOneListener*> oneByOne;
        std::vector<TouchAllAtOnceListener*> allAtOnce;
        std::vector<KeyboardListener*> keyboard;
        std::vector<NoteListener*> notes;
        std::vector<ScrollListener*> scroll;
    };
    // The listeners on the running scene's drawn graph as the event begins. Raw
    // pointers suffice: `listeners` keeps every listener until the outermost dispatch
    // ends. The walk of the whole graph is redone only after the graph, the running
    // scene or the listeners changed; a touch on a keyboard of 88 keys spent most of
    // its time in it.
    const PriorityOrder& beginDispatch();
    void endDispatch();
    void refreshGraphOrder();
    void deliverTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void beginTouches(const std::vector<TouchPoint>& points, const PriorityOrder& order);
    void continueTouches(TouchPhase phase, const std::vector<TouchPoint>& points, const PriorityOrder& order);
    void markRemoved(EventListener* listener);
    void eraseRemoved();

    const Scene* runningScene = nullptr;  // not owned: the scene manager says when it goes
    bool inTransition = false;
    std::vector<RefPtr<EventListener>> listeners;
    std::map<int, ActiveTouch> activeTouches;
    int dispatchDepth = 0;
    size_t removedCount = 0;  // removed listeners still in `listeners`
    // Every live listener on the running scene's graph in priority order, visible or not.
    PriorityOrder graphOrder;
    bool graphOrderStale = true;
    uint64_t graphOrderVersion = 0;
    const Scene* graphOrderScene = nullptr;
    // One per nesting depth of dispatches, kept so their storage is reused.
    std::deque<PriorityOrder> dispatchOrders;
};

}  // namespace stage

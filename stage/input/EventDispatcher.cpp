/*
 * Routes each input event to the listeners bound to nodes of the running scene, topmost first. A
 * dispatch refreshes a cached walk of the graph, copies the visible listeners into a list for its
 * nesting depth, calls their handlers and then gives the sweep a chance to run. Each begin needs
 * its matching end, because the depth count holds back erasure while raw pointers are in use.
 * Removal has two steps: a listener is unbound and marked at once, but may leave the owning list
 * later. Touches also keep state between events: which fingers are down and which listeners
 * claimed them.
 */
#include "stage/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"

namespace stage {
namespace {

using ListenersByNode = std::unordered_map<const Node*, std::vector<EventListener*>>;

// A removed listener has no node, so it hears nothing either.
bool hears(const EventListener& listener) {
    // Asked again right before each call, since an earlier handler of the same event may have
    // disabled, hidden or removed this listener.
    const Node* node = listener.getNode();
    return listener.isEnabled() && node && node->isRunning() && node->isVisibleInTree();
}

// The reverse of draw order: children above the node (z >= 0) from the last drawn,
// then the node, then the children below it. Hidden subtrees are kept: whether a
// listener is visible is asked per event.
void collectTopFirst(const Node* node, const ListenersByNode& byNode, std::vector<EventListener*>& out) {
    const std::vector<RefPtr<Node>>& children = node->getChildren();
    // Counting the leading negative values relies on children being sorted by local z order. With
    // z of -1, 0 and 2, `below` is 1 and the visits go 2, 0, the node itself, -1.
    size_t below = 0;
    while (below < children.size() && children[below]->getLocalZOrder() < 0) ++below;
    // The index is compared before it is lowered, so the body sees size - 1 down to `below`, and
    // an empty list runs no pass.
    for (size_t i = children.size(); i-- > below;) collectTopFirst(children[i].get(), byNode, out);
    if (auto it = byNode.find(node); it != byNode.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    for (size_t i = below; i-- > 0;) collectTopFirst(children[i].get(), byNode, out);
}

// Each listener must still have a node here. That holds because a removal marks the graph order
// stale, and beginDispatch rebuilds it before filtering.
template <class Listener>
void keepVisible(const std::vector<Listener*>& all, std::vector<Listener*>& visible) {
    visible.clear();
    for (Listener* listener : all)
        if (listener->getNode()->isVisibleInTree()) visible.push_back(listener);
}

// Matches the touch object and not the finger id, so a new touch under a reused id is not taken
// for one claimed earlier.
bool hasClaimed(const std::vector<RefPtr<Touch>>& claimed, const Touch* touch) {
    return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
}
}  // namespace

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWarning("EventDispatcher::addListener: %s refused",
                   listener ? "a listener without a node" : "a null listener");
        return;
    }
    // Moving a live listener takes a removal first: rebinding it here would leave it in the old
    // node's boundListeners as well.
    if (listener->node && !listener->removed) {
        logWarning("EventDispatcher::addListener: the listener is already added, refused");
        return;
    }
    EventDispatcher& home = node->getSceneManager().getEventDispatcher();
    if (&home != this) return home.addListener(listener, node);
    // A removed listener that is still listed is part of removedCount. Live again, it must leave
    // the count, or eraseRemoved would sweep too early.
    if (listener->listed && listener->removed) --removedCount;
    listener->node = node;
    listener->removed = false;
    node->boundListeners.push_back(listener);
    graphOrderStale = true;
    // Removed during a dispatch, it may still sit in the list awaiting its erasure.
    if (!listener->listed) listeners.emplace_back(listener);
    listener->listed = true;
}

void EventDispatcher::removeListener(EventListener* listener) {
    // A listener without a node was never added or is already removed, so a repeated removal does
    // nothing and is not counted twice.
    if (!listener || listener->removed || !listener->node) return;
    EventDispatcher& home = listener->node->getSceneManager().getEventDispatcher();
    if (&home != this) return home.removeListener(listener);
    markRemoved(listener);
    eraseRemoved();
}

// A whole subtree leaving the graph asks this of every node: each finds its own
// listeners directly, and the sweep of the list waits (see eraseRemoved).
size_t EventDispatcher::removeListenersForNode(Node* node) {
    if (!node || node->boundListeners.empty()) return 0;
    // A copy, because markRemoved erases from the node's own vector, which would break a loop over
    // it.
    std::vector<EventListener*> going = node->boundListeners;
    for (EventListener* listener : going) markRemoved(listener);
    eraseRemoved();
    return going.size();
}

// Out of this list at once, so that `to` lists them: a dispatch in progress here holds
// them only by pointer, and `to` keeps them alive.
void EventDispatcher::handOverListeners(Node* node, EventDispatcher& to) {
    // Strong references, since erasing from `listeners` may drop the last other one before `to`
    // has taken hold.
    std::vector<RefPtr<EventListener>> going(node->boundListeners.begin(), node->boundListeners.end());
    for (const RefPtr<EventListener>& listener : going) {
        markRemoved(listener.get());
        std::erase(listeners, listener);
        // Undoes the increment in markRemoved, as the entry is already out of the list.
        --removedCount;
        // Were this still true, addListener would skip the append and lower the count of `to` for
        // an entry it never held. The node must already belong to the scene manager of `to`, or
        // addListener passes the listener on elsewhere.
        listener->listed = false;
        to.addListener(listener.get(), node);
    }
}

void EventDispatcher::setRunningScene(const Scene* scene, bool transition) {
    // Storing is enough: the next refresh compares this with graphOrderScene and rebuilds if they
    // differ.
    runningScene = scene;
    inTransition = transition;
}

// Silences a listener at once while its entry stays listed. The node must be set on entry, as its
// bound list is edited before the pointer is cleared. Claims go too, so a listener added again
// does not hear the rest of an old touch.
void EventDispatcher::markRemoved(EventListener* listener) {
    std::erase(listener->node->boundListeners, listener);
    ++removedCount;
    listener->removed = true;
    listener->node = nullptr;
    graphOrderStale = true;
    if (auto* oneByOne = dynamic_cast<TouchOneByOneListener*>(listener)) oneByOne->claimed.clear();
}

size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners.begin(), listeners.end(), [](const auto& l) { return !l->removed; }));
}

std::vector<EventListener*> EventDispatcher::getListeners() const {
    std::vector<EventListener*> live;
    for (const RefPtr<EventListener>& listener : listeners)
        if (!listener->removed) live.push_back(listener.get());
    return live;
}

void EventDispatcher::refreshGraphOrder() {
    if (!graphOrderStale && graphOrderVersion == Node::getGraphVersion() && graphOrderScene == runningScene) return;
    // The keys are recorded before the null check, so having no running scene is cached as well,
    // as empty lists.
    graphOrderStale = false;
    graphOrderVersion = Node::getGraphVersion();
    graphOrderScene = runningScene;
    graphOrder.oneByOne.clear();
    graphOrder.allAtOnce.clear();
    graphOrder.keyboard.clear();
    graphOrder.notes.clear();
    graphOrder.scroll.clear();
    if (!runningScene) return;
    // Grouped by node first, so the walk costs one lookup per node. Listeners on the same node
    // keep their order in the list.
    ListenersByNode byNode;
    for (const RefPtr<EventListener>& listener : listeners)
        if (!listener->removed) byNode[listener->node].push_back(listener.get());
    std::vector<EventListener*> all;
    // Listeners on nodes outside the running scene drop out here, because the walk never meets
    // them.
    collectTopFirst(runningScene, byNode, all);
    for (EventListener* listener : all) {
        if (auto* oneByOne = dynamic_cast<TouchOneByOneListener*>(listener)) graphOrder.oneByOne.push_back(oneByOne);
        if (auto* allAtOnce = dynamic_cast<TouchAllAtOnceListener*>(listener))
            graphOrder.allAtOnce.push_back(allAtOnce);
        if (auto* keyboard = dynamic_cast<KeyboardListener*>(listener)) graphOrder.keyboard.push_back(keyboard);
        if (auto* notes = dynamic_cast<NoteListener*>(listener)) graphOrder.notes.push_back(notes);
        if (auto* scroll = dynamic_cast<ScrollListener*>(listener)) graphOrder.scroll.push_back(scroll);
    }
}

const EventDispatcher::PriorityOrder& EventDispatcher::beginDispatch() {
    refreshGraphOrder();
    ++dispatchDepth;
    // Growing a deque at its end keeps references to existing elements valid, so the order an
    // outer dispatch is walking survives a nested one.
    if (dispatchOrders.size() < static_cast<size_t>(dispatchDepth)) dispatchOrders.emplace_back();
    // The outermost dispatch uses entry 0, and one started from inside a handler uses entry 1, so
    // neither overwrites the other.
    PriorityOrder& order = dispatchOrders[static_cast<size_t>(dispatchDepth - 1)];
    keepVisible(graphOrder.oneByOne, order.oneByOne);
    keepVisible(graphOrder.allAtOnce, order.allAtOnce);
    keepVisible(graphOrder.keyboard, order.keyboard);
    keepVisible(graphOrder.notes, order.notes);
    keepVisible(graphOrder.scroll, order.scroll);
    return order;
}

void EventDispatcher::endDispatch() {
    // The sweep can run only once this reaches 0, so a nested dispatch cannot free listeners the
    // outer loop still points to.
    --dispatchDepth;
    eraseRemoved();
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    if (inTransition) return;
    deliverTouches(phase, points);
}

// Bypasses the transition check in dispatchTouches, so fingers already down are still cancelled
// during a transition. The points are collected first because continueTouches erases from
// activeTouches.
void EventDispatcher::cancelAllTouches() {
    std::vector<TouchPoint> points;
    for (const auto& [id, active] : activeTouches) points.push_back({id, active.touch->getLocation()});
    if (!points.empty()) deliverTouches(TouchPhase::Cancelled, points);
}

void EventDispatcher::deliverTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    const PriorityOrder& order = beginDispatch();
    if (phase == TouchPhase::Began)
        beginTouches(points, order);
    else
        continueTouches(phase, points, order);
    endDispatch();
}

const Touch* EventDispatcher::findActiveTouch(int id) const {
    auto active = activeTouches.find(id);
    return active == activeTouches.end() ? nullptr : active->second.touch.get();
}

// Offers each new touch to the one-by-one listeners. One that answers true claims it and is sent
// its later phases; if it also swallows, the search stops. The rest go to the all-at-once
// listeners as one batch: of two fingers with one swallowed, they get a vector of one.
void EventDispatcher::beginTouches(const std::vector<TouchPoint>& points, const PriorityOrder& order) {
    std::vector<RefPtr<Touch>> unswallowed;
    for (const TouchPoint& point : points) {
        // A finger the platform reports as down twice: end the stale one first.
        if (auto stale = activeTouches.find(point.id); stale != activeTouches.end())
            continueTouches(TouchPhase::Cancelled, {{point.id, stale->second.touch->getLocation()}}, order);
        RefPtr<Touch> touch(Touch::create(point.id, point.location));
        touch->setPressure(point.pressure);
        // Entered before any handler runs, so a handler that calls findActiveTouch or
        // cancelAllTouches meets this touch too.
        activeTouches[point.id] = {touch, false};
        bool swallowed = false;
        for (TouchOneByOneListener* oneByOne : order.oneByOne) {
            if (!hears(*oneByOne) || !oneByOne->onTouchBegan) continue;
            // The handler may take its own node out of the graph; this keeps the node alive until
            // the pass ends.
            RefPtr<Node> keep(oneByOne->getNode());
            if (!oneByOne->onTouchBegan(touch.get())) continue;
            oneByOne->claimed.push_back(touch);
            if (oneByOne->swallowTouches) {
                swallowed = true;
                break;
            }
        }
        // A handler may have ended this touch or begun another under the same id, so the entry is
        // looked up afresh and must hold the same object.
        if (auto it = activeTouches.find(point.id); it != activeTouches.end() && it->second.touch == touch)
            it->second.swallowed = swallowed;
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty()) return;
    std::vector<Touch*> touches;
    touches.reserve(unswallowed.size());
    for (const RefPtr<Touch>& t : unswallowed) touches.push_back(t.get());
    for (TouchAllAtOnceListener* allAtOnce : order.allAtOnce) {
        if (!hears(*allAtOnce) || !allAtOnce->onTouchesBegan) continue;
        RefPtr<Node> keep(allAtOnce->getNode());
        allAtOnce->onTouchesBegan(touches);
    }
}

void EventDispatcher::continueTouches(TouchPhase phase, const std::vector<TouchPoint>& points,
                                      const PriorityOrder& order) {
    // Holds the touches through the batch calls below, as ended and cancelled ones have already
    // left activeTouches.
    std::vector<RefPtr<Touch>> unswallowed;
    for (const TouchPoint& point : points) {
        auto active = activeTouches.find(point.id);
        // A finger that is not down, such as one moving on after a cancel, is ignored.
        if (active == activeTouches.end()) continue;
        RefPtr<Touch> touch = active->second.touch;
        bool swallowed = active->second.swallowed;
        touch->moveTo(point.location);
        touch->setPressure(point.pressure);
        // Erased before the handlers run, so a cancelAllTouches from inside one does not end this
        // touch twice. The iterator dies here, which is why `touch` and `swallowed` were copied
        // out first.
        if (phase != TouchPhase::Moved) activeTouches.erase(active);
        for (TouchOneByOneListener* oneByOne : order.oneByOne) {
            if (!hears(*oneByOne) || !hasClaimed(oneByOne->claimed, touch.get())) continue;
            const std::function<void(Touch*)>& handler = phase == TouchPhase::Moved   ? oneByOne->onTouchMoved
                                                         : phase == TouchPhase::Ended ? oneByOne->onTouchEnded
                                                                                      : oneByOne->onTouchCancelled;
            if (!handler) continue;
            RefPtr<Node> keep(oneByOne->getNode());
            handler(touch.get());
        }
        if (phase != TouchPhase::Moved) {
            // Goes through the whole list and not just `order`: a listener hidden since it claimed
            // the touch is missing there and would keep its claim.
            for (const auto& listener : listeners)
                if (auto* oneByOne = dynamic_cast<TouchOneByOneListener*>(listener.get()))
                    std::erase(oneByOne->claimed, touch);
        }
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty()) return;
    std::vector<Touch*> touches;
    touches.reserve(unswallowed.size());
    for (const RefPtr<Touch>& t : unswallowed) touches.push_back(t.get());
    for (TouchAllAtOnceListener* allAtOnce : order.allAtOnce) {
        if (!hears(*allAtOnce)) continue;
        const std::function<void(const std::vector<Touch*>&)>& handler =
            phase == TouchPhase::Moved   ? allAtOnce->onTouchesMoved
            : phase == TouchPhase::Ended ? allAtOnce->onTouchesEnded
                                         : allAtOnce->onTouchesCancelled;
        if (!handler) continue;
        RefPtr<Node> keep(allAtOnce->getNode());
        handler(touches);
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    // Nothing is queued: a key that arrives during a transition is dropped.
    if (inTransition) return;
    for (KeyboardListener* keyboard : beginDispatch().keyboard) {
        if (!hears(*keyboard)) continue;
        const std::function<void(int)>& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (!handler) continue;
        RefPtr<Node> keep(keyboard->getNode());
        handler(keyCode);
    }
    endDispatch();
}

// The velocity picks the handler: note 60 at velocity 90 calls onNoteOn, and at velocity 0 it
// calls onNoteOff, which gets no velocity.
void EventDispatcher::dispatchNote(int note, int velocity, int channel) {
    if (inTransition) return;
    for (NoteListener* listener : beginDispatch().notes) {
        if (!hears(*listener)) continue;
        RefPtr<Node> keep(listener->getNode());
        if (velocity > 0 && listener->onNoteOn) listener->onNoteOn(note, velocity, channel);
        if (velocity <= 0 && listener->onNoteOff) listener->onNoteOff(note, channel);
    }
    endDispatch();
}

// Goes through the same filtering as dispatchNote without calling a handler. A listener with only
// onNoteOff does not count.
bool EventDispatcher::takesNotes() {
    if (inTransition) return false;
    const std::vector<NoteListener*>& notes = beginDispatch().notes;
    const bool heard = std::any_of(notes.begin(), notes.end(),
                                   [this](NoteListener* listener) { return hears(*listener) && listener->onNoteOn; });
    // Comes after the answer is worked out, since the raw pointers in `notes` are protected only
    // until then.
    endDispatch();
    return heard;
}

void EventDispatcher::dispatchControl(int controller, int value) {
    if (inTransition) return;
    // Controllers share the note listeners' list, and a value of 0 is passed on like any other.
    for (NoteListener* listener : beginDispatch().notes) {
        if (!hears(*listener) || !listener->onControlChange) continue;
        RefPtr<Node> keep(listener->getNode());
        listener->onControlChange(controller, value);
    }
    endDispatch();
}

void EventDispatcher::dispatchScroll(Vec2 location, Vec2 steps) {
    if (inTransition) return;
    for (ScrollListener* listener : beginDispatch().scroll) {
        if (!hears(*listener) || !listener->onScroll) continue;
        RefPtr<Node> keep(listener->getNode());
        // Leaves by break and not by return, so endDispatch still runs and the depth stays
        // balanced.
        if (listener->onScroll(location, steps)) break;
    }
    endDispatch();
}

// Removed listeners are skipped wherever the list is read, so the sweep waits until
// they make up half of it: a large subtree leaving costs linear time, not quadratic.
void EventDispatcher::eraseRemoved() {
    // With 10 entries, 5 removed ones still wait (5 * 2 <= 10) and the sixth starts the sweep.
    if (dispatchDepth > 0 || removedCount * 2 <= listeners.size()) return;
    removedCount = 0;
    std::erase_if(listeners, [](const RefPtr<EventListener>& l) {
        // Cleared while the entry still holds its reference, so a listener kept alive elsewhere
        // can be appended afresh when added again.
        if (l->removed) l->listed = false;
        return l->removed;
    });
}

}  // namespace stage

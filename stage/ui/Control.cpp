/*
 * Turns touches into highlight changes and control events. onEnter() registers a listener whose
 * callbacks lead to the onTouch methods; these update the highlight and call
 * sendActionsForControlEvents(), which runs the matching handlers. onExit() takes the listener
 * away again, so touches arrive only between the two. State setters end in needsLayout(), the hook
 * where subclasses refresh their look.
 */
#include "stage/ui/Control.h"

#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/Touch.h"

namespace stage {

Control* Control::create() { return initialised(new Control()); }

bool Control::init() {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Control::addTargetWithActionForControlEvents(Handler handler, int events) {
    // An empty std::function throws when called, so it is never stored.
    if (handler) registrations.push_back({std::move(handler), events});
}

void Control::sendActionsForControlEvents(int events) {
    // A handler may drop the last other reference to the control; this one keeps it alive until
    // the loop ends.
    RefPtr<Control> keep(this);
    // A copy: a handler may register another or let go of the control.
    std::vector<Registration> current = registrations;
    // Bits go out lowest first: events 33 sends 1 to its handlers, then 32. With the top bit set,
    // the shift finally pushes the bit out and leaves 0, which the first condition catches.
    for (unsigned bit = 1; bit != 0 && bit <= unsigned(events); bit <<= 1) {
        if (!(unsigned(events) & bit)) continue;
        for (const Registration& registration : current)
            if (unsigned(registration.events) & bit) registration.handler(this, int(bit));
    }
}

void Control::setEnabled(bool value) {
    enabled = value;
    needsLayout();
}

void Control::setSelected(bool value) {
    selected = value;
    needsLayout();
}

void Control::setHighlighted(bool value) {
    highlighted = value;
    needsLayout();
}

bool Control::isTouchInside(Touch* touch) {
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not the control's own.
    Vec2 point = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    return getBoundingBox().containsPoint(point);
}

bool Control::onTouchBegan(Touch* touch) {
    if (!isTouchInside(touch)) return false;
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch) { setHighlighted(isTouchInside(touch)); }

void Control::onTouchEnded(Touch* touch) {
    // Cleared before sending, so handlers already see the control at rest.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? TouchUpInside : TouchUpOutside);
}

void Control::onTouchCancelled(Touch* /*touch*/) { setHighlighted(false); }

void Control::onEnter() {
    Layer::onEnter();
    listener = TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return enabled && onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    getSceneManager().getEventDispatcher().addListener(listener.get(), this);
}

void Control::onExit() {
    getSceneManager().getEventDispatcher().removeListener(listener.get());
    listener = nullptr;
    // A touch still held gets no end from the removed listener, and the control would otherwise
    // return highlighted.
    if (highlighted) setHighlighted(false);
    Layer::onExit();
}

}  // namespace stage

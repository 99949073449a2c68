/*
 * Carries a touch through its life on a widget: the listener's callbacks enter here, began stores
 * the claimed touch in `followed`, and the later phases ignore a touch that is not it.
 * `highlighted` says whether the widget still takes part. Cancelling clears it but leaves
 * `followed` set, so the widgets above go on hearing a touch this one has dropped. Changes of
 * size, colour, enabled state and highlight end in updateRenderers(), and clone() rebuilds the
 * subtree through virtual hooks.
 */
#include "stage/ui/Widget.h"

#include "stage/core/Canvas.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/Touch.h"
#include "stage/ui/NodeCloner.h"

namespace stage {

Widget* Widget::create() { return initialised(new Widget()); }

// --- touches ---------------------------------------------------------------------------

void Widget::setTouchEnabled(bool value) {
    if (touchEnabled == value) return;
    touchEnabled = value;
    // Off the stage only the flag changes; onEnter() reads it and starts the listener then.
    if (!isRunning()) return;
    if (touchEnabled)
        startListening();
    else
        stopListening();
}

void Widget::setEnabled(bool value) {
    enabled = value;
    if (!enabled) cancelTouch();
    updateRenderers();
}

void Widget::setHighlighted(bool value) {
    highlighted = value;
    updateRenderers();
}

void Widget::cancelTouch() {
    // `highlighted` guards against repeats, so the handler hears phase 3 once per touch. It is
    // cleared before the handler runs, and a handler that calls cancelTouch() again returns here.
    if (!highlighted) return;
    setHighlighted(false);
    notify(TouchPhase::Cancelled);
}

bool Widget::hitTest(Vec2 worldPoint) const {
    if (!Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(worldPoint))) return false;
    // The widget's own box is tested above, so the climb starts at its parent. One clipping
    // ancestor that excludes the point is enough for a miss.
    for (Widget* above = getParentWidget(); above; above = above->getParentWidget())
        if (above->clipsChildren() &&
            !Rect(Vec2(), above->getContentSize()).containsPoint(above->convertToNodeSpace(worldPoint)))
            return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!enabled || !hitTest(touch->getLocation())) return false;
    // A second finger on a held widget is kept from what lies below, and ignored.
    if (followed) return true;
    // Handlers may remove the widget from the stage and drop its last other reference; this one
    // keeps it alive until the function returns.
    RefPtr<Widget> keep(this);
    followed = touch;
    touchBeganPosition = touch->getStartLocation();
    setHighlighted(true);
    notify(TouchPhase::Began);
    offerToParent(TouchPhase::Began, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch != followed.get()) return;
    RefPtr<Widget> keep(this);
    offerToParent(TouchPhase::Moved, touch);
    // The offer comes first because a container that takes the touch over may have called
    // cancelTouch() on this widget. The handler then gets no further Moved.
    if (!highlighted) return;
    if (hitTest(touch->getLocation()))
        notify(TouchPhase::Moved);
    else
        cancelTouch();
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch != followed.get()) return;
    RefPtr<Widget> keep(this);
    // Cleared before any handler runs, so the widget can claim a new touch even if a handler never
    // returns to it normally.
    followed = nullptr;
    offerToParent(TouchPhase::Ended, touch);
    if (!highlighted) return;
    if (!hitTest(touch->getLocation())) return cancelTouch();
    setHighlighted(false);
    releasedInside();
    notify(TouchPhase::Ended);
    // The click comes last, after the highlight is off and phase 2 was reported. Calling a copy
    // lets the handler replace `clickHandler` without destroying the function that is running.
    if (ClickHandler handler = clickHandler) handler(this);
}

void Widget::onTouchCancelled(Touch* touch) {
    if (touch != followed.get()) return;
    RefPtr<Widget> keep(this);
    followed = nullptr;
    offerToParent(TouchPhase::Cancelled, touch);
    cancelTouch();
}

void Widget::interceptTouch(Widget* sender, TouchPhase phase, Touch* touch) {
    // `sender` is passed on unchanged, so a container several levels up still learns which widget
    // follows the touch.
    if (Widget* above = getParentWidget()) above->interceptTouch(sender, phase, touch);
}

void Widget::offerToParent(TouchPhase phase, Touch* touch) {
    if (Widget* above = getParentWidget()) above->interceptTouch(this, phase, touch);
}

void Widget::notify(TouchPhase phase) {
    if (TouchHandler handler = touchHandler) handler(this, static_cast<int>(phase));
}

Widget* Widget::getParentWidget() const {
    // Plain nodes between two widgets are skipped, so the parent widget need not be the direct
    // parent.
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    return nullptr;
}

// --- stage -----------------------------------------------------------------------------

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled) startListening();
}

void Widget::onExit() {
    stopListening();
    Node::onExit();
}

void Widget::startListening() {
    // Keeps a second call from registering a second listener. The callbacks below hold a bare
    // `this`, which is why onExit() has to remove the listener.
    if (listener) return;
    listener = TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    getSceneManager().getEventDispatcher().addListener(listener.get(), this);
}

// The followed touch ends silently: the widget no longer hears it, and leaving the
// stage is no gesture of the user's.
void Widget::stopListening() {
    if (!listener) return;
    getSceneManager().getEventDispatcher().removeListener(listener.get());
    listener = nullptr;
    followed = nullptr;
    // setHighlighted() instead of cancelTouch(), which would report phase 3.
    if (highlighted) setHighlighted(false);
}

// --- look ------------------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
    customSize = true;
    Node::setContentSize(size);
    updateRenderers();
}

void Widget::adaptSize(const Size& size) {
    if (customSize) return;
    // The base class setter is called directly, since the widget's own would mark this size as
    // given and block later adaptations.
    Node::setContentSize(size);
    updateRenderers();
}

void Widget::fillRect(Canvas& canvas, const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) {
    const Canvas::Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMinY())), Vec2(0, 1), color},
        {nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMinY())), Vec2(1, 1), color},
        {nodeToWorld.apply(Vec2(rect.getMinX(), rect.getMaxY())), Vec2(0, 0), color},
        {nodeToWorld.apply(Vec2(rect.getMaxX(), rect.getMaxY())), Vec2(1, 0), color},
    };
    canvas.drawQuad(nullptr, corners);
}

void Widget::stretchOver(Node& renderer) const {
    const Size& box = getContentSize();
    const Size& own = renderer.getContentSize();
    // Each axis scales by itself, so proportions are not kept: a 100x100 picture on a 200x50 box
    // gets 2 and 0.5. An empty side gets 1, which avoids a division by zero.
    renderer.setScale(own.width > 0 ? box.width / own.width : 1, own.height > 0 ? box.height / own.height : 1);
    renderer.setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer.setPosition(box.width / 2, box.height / 2);
    renderer.setColor(getColor());
}

void Widget::setColor(const Color3B& value) {
    Node::setColor(value);
    updateRenderers();
}

void Widget::draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    drawRenderers(canvas, nodeToWorld, displayedOpacity);
}

// --- copies ----------------------------------------------------------------------------

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyPropertiesFrom(*this);
    // A child that NodeCloner cannot copy is left out, and the rest are still added at their own
    // z-order.
    for (const RefPtr<Node>& child : getChildren())
        if (Node* childCopy = NodeCloner::clone(child.get())) copy->addChild(childCopy, child->getLocalZOrder());
    return copy;
}

// A subclass has to override this, or its clone is a plain Widget.
Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyPropertiesFrom(const Widget& model) {
    NodeCloner::copyNodeProperties(model, *this);
    copyPercentLayoutFrom(model);
    customSize = model.customSize;
    // The fields are set directly, not through the setters, so no listener starts here; the copy
    // begins to listen when it enters a stage.
    touchEnabled = model.touchEnabled;
    enabled = model.enabled;
    updateRenderers();
}

}  // namespace stage

#pragma once
// The base of the layout widgets: a node with a name and tag that can take touches
// and report them to one touch handler (phases 0 began, 1 moved, 2 ended inside,
// 3 cancelled) and one click handler (a release inside).
//
// A touch-enabled widget on the stage owns a one-by-one listener at its scene-graph
// priority that claims and swallows touches landing on it, so widgets drawn above
// hear first and nothing below hears a touch a widget took. The widget follows one
// touch at a time: when the finger leaves it, or the touch is cancelled, the handler
// hears 3 and the widget is done with that touch; a release inside gives 2 then the
// click. Every phase of a followed touch is also offered to the scroll container
// above the widget (see ListView), which may take the touch over.
#include <functional>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/input/TouchPoint.h"
#include "stage/ui/PercentLayout.h"

namespace stage {

class Touch;

class Widget : public Node, public PercentLayout {
public:
    using ClickHandler = std::function<void(Ref* sender)>;
    using TouchHandler = std::function<void(Ref* sender, int phase)>;

    // A plain container: no picture, no touches.
    static Widget* create();

    void setTouchEnabled(bool value);
    bool isTouchEnabled() const { return touchEnabled; }
    // A disabled widget claims no touches.
    virtual void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    // A touch is held on the widget.
    bool isHighlighted() const { return highlighted; }
    // Where the touch the widget follows, or followed last, began (design space).
    Vec2 getTouchBeganPosition() const { return touchBeganPosition; }

    // One handler of each kind; setting one replaces the previous.
    void addClickEventListener(ClickHandler handler) { clickHandler = std::move(handler); }
    void addTouchEventListener(TouchHandler handler) { touchHandler = std::move(handler); }

    // Ends the touch held on the widget as cancelled (phase 3, no click). The touch
    // stays claimed, so nothing below gets it.
    void cancelTouch();

    // The design-space point lies on the widget and inside every clipping widget above it.
    bool hitTest(Vec2 worldPoint) const;

    // A deep copy, autoreleased: properties, pictures and all children with their names
    // and tags. Handlers are not copied.
    Widget* clone() const;

    // A size given here stays; otherwise pictures and text decide the size.
    void setContentSize(const Size& size) override;
    bool isCustomSize() const { return customSize; }
    void setColor(const Color3B& value) override;
    void draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;

    // The listener's handlers; began answers whether the touch is claimed.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // A phase of a touch followed by `sender`, a widget below this one. The default
    // offers it further up; scroll containers act on it.
    virtual void interceptTouch(Widget* sender, TouchPhase phase, Touch* touch);
    // A touch was released inside, just before the handlers hear of it.
    virtual void releasedInside() {}
    // Touches outside a clipping widget's box miss its descendants.
    virtual bool clipsChildren() const { return false; }

    // Lays out, tints and shows the pictures after a change of size, colour or state.
    virtual void updateRenderers() {}
    // Draws the widget's own pictures, which are not children.
    virtual void drawRenderers(Canvas& /*canvas*/, const AffineTransform& /*nodeToWorld*/, uint8_t /*opacity*/) {}
    // A size from a picture or a text: kept unless a size was given.
    void adaptSize(const Size& size);
    // A plain rectangle of the widget's content space in one colour.
    static void fillRect(Canvas& canvas, const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);
    // Centres a picture on the widget's box, stretched over it, in the widget's colour.
    void stretchOver(Node& renderer) const;

    // For clone(): a new widget of the same class, and the copy of its own properties.
    virtual Widget* createCloneInstance() const;
    virtual void copyPropertiesFrom(const Widget& model);

    Widget* getParentWidget() const;
    void setHighlighted(bool value);

private:
    void startListening();
    void stopListening();
    void notify(TouchPhase phase);
    void offerToParent(TouchPhase phase, Touch* touch);

    bool touchEnabled = false;
    bool enabled = true;
    bool highlighted = false;
    bool customSize = false;
    ClickHandler clickHandler;
    TouchHandler touchHandler;
    RefPtr<TouchOneByOneListener> listener;  // only while on the stage and touch-enabled
    RefPtr<Touch> followed;                  // the claimed touch, until it ends
    Vec2 touchBeganPosition;
};

}  // namespace stage

#pragma once
// A layer that reacts to touches on itself and tells handlers what happened as
// control events. While it is on the stage it owns a one-by-one touch listener at
// its scene-graph priority that swallows the touches it claims; a disabled control
// claims none.
#include <functional>
#include <vector>

#include "stage/core/Layer.h"
#include "stage/core/RefPtr.h"
#include "stage/input/TouchOneByOneListener.h"

namespace stage {

class Touch;

class Control : public Layer {
public:
    // Event bits: handlers register for a set of them.
    enum EventType : int {
        TouchDown = 1,
        TouchUpInside = 32,
        TouchUpOutside = 64,
        ValueChanged = 256,
    };
    // `event` is the single bit being sent.
    using Handler = std::function<void(Ref* sender, int event)>;

    static Control* create();
    // Enabled, not selected, not highlighted, anchored at its centre.
    bool init() override;

    void addTargetWithActionForControlEvents(Handler handler, int events);
    // Every handler registered for a bit of `events` is called once per bit, in order
    // of registration. Handlers may remove the control or register more handlers
    // (heard from the next send on).
    void sendActionsForControlEvents(int events);

    virtual void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    void setSelected(bool value);
    bool isSelected() const { return selected; }
    void setHighlighted(bool value);
    bool isHighlighted() const { return highlighted; }

    // The touch lies on the control's bounding box.
    virtual bool isTouchInside(Touch* touch);
    // Brings the look in line with the state; called after every change of state.
    virtual void needsLayout() {}

    // The listener's handlers. Began is only asked while the control is enabled; its
    // answer claims the touch. The defaults highlight the control while a touch
    // held on it is inside and send TouchDown, then TouchUpInside or TouchUpOutside.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    void onEnter() override;
    void onExit() override;

protected:
    Control() = default;

private:
    struct Registration {
        Handler handler;
        int events;
    };
    std::vector<Registration> registrations;
    RefPtr<TouchOneByOneListener> listener;  // only while on the stage
    bool enabled = true;
    bool selected = false;
    bool highlighted = false;
};

}  // namespace stage

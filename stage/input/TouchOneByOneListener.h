#pragma once
#include <functional>
#include <vector>

#include "stage/core/RefPtr.h"
#include "stage/input/EventListener.h"
#include "stage/input/Touch.h"

namespace stage {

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

}  // namespace stage

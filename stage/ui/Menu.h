#pragma once
// A layer of picture items (MenuItemSprite children). While on the stage it owns a
// one-by-one listener at its scene-graph priority that claims and swallows touches
// landing on a visible, enabled item: the item shows selected while the finger stays
// on it and is activated when the touch is released on it. Touches elsewhere pass.
#include <vector>

#include "stage/core/Layer.h"
#include "stage/core/RefPtr.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/ui/MenuItemSprite.h"

namespace stage {

class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItemSprite*>& items);
    // At (0, 0), covering the visible area.
    bool init() override;

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;

private:
    // The topmost item under the point, if any.
    MenuItemSprite* itemAt(Vec2 worldPoint) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    RefPtr<TouchOneByOneListener> listener;  // only while on the stage
    RefPtr<Touch> heldTouch;
    RefPtr<MenuItemSprite> heldItem;
};

}  // namespace stage

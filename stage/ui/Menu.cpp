/*
 * Turns one touch at a time into at most one item activation. A touch that begins on an item is
 * stored with that item, and later events count only when they come from the same touch. Moves and
 * the release look up the item under the finger again, to set the highlight or decide on
 * activation. heldTouch and heldItem are set and cleared together, so a matching touch means there
 * is an item to use.
 */
#include "stage/ui/Menu.h"

#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/Touch.h"

namespace stage {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItems(const std::vector<MenuItemSprite*>& items) {
    Menu* menu = initialised(new Menu());
    if (!menu) return nullptr;
    for (MenuItemSprite* item : items) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    return true;
}

MenuItemSprite* Menu::itemAt(Vec2 worldPoint) const {
    const std::vector<RefPtr<Node>>& items = getChildren();
    // Runs from the last child back, so a later child wins where items overlap. The test comes
    // before the decrement, so an empty menu skips the loop.
    for (size_t i = items.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItemSprite*>(items[i].get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    MenuItemSprite* item = itemAt(touch->getLocation());
    if (!item) return false;
    // A second finger on an item is kept from what lies below, and ignored.
    if (heldTouch) return true;
    heldTouch = touch;
    heldItem = item;
    item->setSelected(true);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch != heldTouch.get()) return;
    // Sliding onto another item unselects the held one without selecting the other; sliding back
    // selects it again.
    heldItem->setSelected(itemAt(touch->getLocation()) == heldItem.get());
}

void Menu::touchEnded(Touch* touch) {
    if (touch != heldTouch.get()) return;
    // The local reference keeps the item alive, and the hold is cleared before activate(), because
    // the handler may change or leave this menu.
    RefPtr<MenuItemSprite> item = heldItem;
    heldTouch = nullptr;
    heldItem = nullptr;
    item->setSelected(false);
    if (itemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch != heldTouch.get()) return;
    heldItem->setSelected(false);
    heldTouch = nullptr;
    heldItem = nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    listener = TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { touchCancelled(touch); };
    getSceneManager().getEventDispatcher().addListener(listener.get(), this);
}

void Menu::onExit() {
    getSceneManager().getEventDispatcher().removeListener(listener.get());
    listener = nullptr;
    // A hold cut short here ends without activation, and the item does not stay selected.
    if (heldItem) heldItem->setSelected(false);
    heldTouch = nullptr;
    heldItem = nullptr;
    Layer::onExit();
}

}  // namespace stage

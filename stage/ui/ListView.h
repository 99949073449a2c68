#pragma once
// A vertical list of item widgets, the first at the top, left-aligned, with an
// optional gap between items. The items are the list's direct children, so they can be found
// by name like any child. Drawing and touches are clipped to the list's box.
//
// The list scrolls when dragged, and glides on after the finger lifts, slowing down,
// never beyond the first or the last item. A drag that starts on an item widget
// becomes a scroll once it has moved more than kScrollThreshold points up or down:
// the item's touch is then cancelled (phase 3) and the list takes the touch over.
// Time only moves with the scheduler's per-frame update.
#include <functional>
#include <unordered_set>
#include <vector>

#include "stage/core/RefPtr.h"
#include "stage/ui/Widget.h"

namespace stage {

class ListView : public Widget {
public:
    static constexpr float kScrollThreshold = 10;

    static ListView* create();

    // The template row that pushBackDefaultItem() copies; retained.
    void setItemModel(Widget* model) { itemModel = model; }
    Widget* getItemModel() const { return itemModel.get(); }
    // Appends a deep copy of the model (logged and nothing else without one).
    void pushBackDefaultItem();
    void pushBackCustomItem(Widget* item) { addChild(item); }
    // Null (logged) out of range.
    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const { return items.size(); }
    // Logged and nothing else out of range.
    void removeItem(size_t index);
    void removeAllItems();

    void setItemsMargin(float value);
    float getItemsMargin() const { return margin; }
    // Called once per item, the first time the item is drawn inside the list's box and
    // just before it is drawn: a long list can fill its rows as they come into view.
    using ItemShownHandler = std::function<void(Widget* item)>;
    void setItemShownHandler(ItemShownHandler handler) { itemShown = std::move(handler); }
    void setScrollBarEnabled(bool value) { scrollBarEnabled = value; }
    bool isScrollBarEnabled() const { return scrollBarEnabled; }

    // How far the content has moved up: 0 shows the first item at the top.
    float getScrollOffset() const { return offset; }
    // Clamped to what the content allows; stops any glide.
    void setScrollOffset(float value);
    float getMaxScrollOffset() const;
    bool isScrolling() const { return scrolling || velocity != 0; }

    // Widgets become items, in order of arrival; other nodes are plain children.
    using Widget::addChild;
    void addChild(Node* child) override;
    void removeChild(Node* child) override;
    void setContentSize(const Size& size) override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void update(float dt) override;
    void onEnter() override;

protected:
    ListView();
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouch(Widget* sender, TouchPhase phase, Touch* touch) override;
    bool clipsChildren() const override { return true; }
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    void startDrag(Touch* touch);
    void drag(Touch* touch, Widget* sender);
    void endDrag(Touch* touch);
    void glide(float dt);
    // Clamps and lays the items out; a glide goes on.
    void scrollTo(float value);
    float contentHeight() const;
    void layoutItems();
    void placeLastItem();
    static float placeItem(Widget& item, float top);
    void drawScrollBar(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity);

    std::vector<RefPtr<Widget>> items;
    RefPtr<Widget> itemModel;
    ItemShownHandler itemShown;
    std::unordered_set<const Node*> shownItems;  // items already handed to itemShown
    float margin = 0;
    bool scrollBarEnabled = true;
    float offset = 0;
    RefPtr<Touch> dragTouch;  // the touch the list follows, on itself or on an item
    bool scrolling = false;   // the followed touch has become a scroll
    float velocity = 0;       // points per second, measured while scrolling, then gliding
    float sampledOffset = 0;  // the offset at the last frame, for measuring velocity
};

}  // namespace stage

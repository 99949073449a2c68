#pragma once
// A vertical list of item widgets, the first at the top, left-aligned, with an
// optional gap between items. The items are the list's direct children, so they can be found
// by name like any child. Drawing and touches are clipped to the list's box.
//
// The list scrolls when dragged, and glides on after the finger lifts, slowing down,
// never beyond the first or the last item. A drag that starts on an item widget
// becomes a scroll once it has moved more than kScrollThreshold points up or down:
// the item's touch is then cancelled (phase 3) and the list takes the touch over.
// Time only moves with the scheduler's per-frame update. A mouse wheel over the list
// scrolls it kWheelStep points a notch.
//
// A long list of rows of one kind need not hold a widget per row: bindItems() gives it a
// count of items as tall as the item model, and only the rows in view (and one beyond
// each edge) exist, as copies of the model that take on the item coming into view as
// another leaves it.
#include <functional>
#include <optional>
#include <vector>

#include "stage/core/RefPtr.h"
#include "stage/ui/Widget.h"

namespace stage {

class ListView : public Widget {
public:
    static constexpr float kScrollThreshold = 10;
    static constexpr float kWheelStep = 60;

    static ListView* create();

    // The template row that pushBackDefaultItem() copies; retained.
    void setItemModel(Widget* model) { itemModel = model; }
    Widget* getItemModel() const { return itemModel.get(); }
    // Appends a deep copy of the model (logged and nothing else without one).
    void pushBackDefaultItem();
    void pushBackCustomItem(Widget* item) { addChild(item); }
    // Null (logged) out of range. A bound row shows its item until the rows are laid out
    // again (a scroll, the next frame); one out of view lies at its place, out of sight.
    Widget* getItem(size_t index);
    // The item widgets that exist: of bound rows, those around the view.
    std::vector<Widget*> getItems() const;
    // Which item `item` shows; nullopt for a widget that is none of the list's items.
    std::optional<size_t> getItemIndex(const Widget* item) const;
    size_t getItemCount() const { return binder ? boundCount : items.size(); }
    // Logged and nothing else out of range. Bound rows after it move up a place and are
    // bound again, so the item's source must have lost it first.
    void removeItem(size_t index);
    void removeAllItems();

    // From now on the list holds `count` items made from the item model, which must be set,
    // in place of its own items. `bind` fills a copy of the model for item `index`, each time
    // a copy takes an item on; the copies keep their handlers from one item to the next.
    using ItemBinder = std::function<void(Widget* item, size_t index)>;
    void bindItems(size_t count, ItemBinder bind);

    void setItemsMargin(float value);
    float getItemsMargin() const { return margin; }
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
    struct BoundRow {
        size_t index;
        RefPtr<Widget> widget;
    };
    float boundPitch() const;
    float boundTop(size_t index) const;
    void layoutBoundRows();
    Widget* findBoundRow(size_t index) const;
    Widget* addBoundRow(size_t index);
    RefPtr<Widget> takeSpareRow();
    template <class Leaving>
    void releaseRows(Leaving leaving);
    Widget* rowHolding(Node* node) const;
    void placeLastItem();
    static float placeItem(Widget& item, float top);
    void drawScrollBar(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity);

    std::vector<RefPtr<Widget>> items;
    RefPtr<Widget> itemModel;
    ItemBinder binder;  // set: the items are bound rows
    size_t boundCount = 0;
    size_t windowFirst = 0;  // the items around the view: first to end
    size_t windowEnd = 0;
    std::vector<BoundRow> boundRows;        // by index: the window's, the held and the loose row
    RefPtr<Widget> heldRow;                 // holds the touch the list follows, kept until it ends
    RefPtr<Widget> looseRow;                // out of the window, from getItem(), until the next layout
    std::vector<RefPtr<Widget>> spareRows;  // hidden children, for the next item to come in
    float margin = 0;
    bool scrollBarEnabled = true;
    float offset = 0;
    RefPtr<Touch> dragTouch;  // the touch the list follows, on itself or on an item
    bool scrolling = false;   // the followed touch has become a scroll
    float velocity = 0;       // points per second, measured while scrolling, then gliding
    float sampledOffset = 0;  // the offset at the last frame, for measuring velocity
};

}  // namespace stage

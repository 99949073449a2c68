#include "stage/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "stage/core/Canvas.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/ScrollListener.h"
#include "stage/input/Touch.h"
#include "stage/platform/Log.h"

namespace stage {
namespace {
constexpr float kDeceleration = 2400;       // points per second², how fast a glide dies down
constexpr float kVelocitySmoothing = 0.5f;  // weight of the earlier frames in the measured speed
constexpr float kScrollBarWidth = 4;
constexpr float kScrollBarInset = 2;
constexpr float kScrollBarMinLength = 20;
constexpr Color4B kScrollBarColor{128, 128, 128, 160};
}  // namespace

ListView* ListView::create() { return initialised(new ListView()); }

ListView::ListView() { setTouchEnabled(true); }

// --- items -----------------------------------------------------------------------------

void ListView::pushBackDefaultItem() {
    if (!itemModel) {
        logWarning("ListView \"%s\": no item model to copy", getName().c_str());
        return;
    }
    if (Widget* copy = itemModel->clone()) pushBackCustomItem(copy);
}

Widget* ListView::getItem(size_t index) {
    if (index >= getItemCount()) {
        logWarning("ListView \"%s\": no item %zu among %zu", getName().c_str(), index, getItemCount());
        return nullptr;
    }
    if (!binder) return items[index].get();
    if (Widget* row = findBoundRow(index)) return row;
    // One row at a time out of the window, so asking for every item makes no more rows.
    releaseRows([this](const BoundRow& row) { return row.widget == looseRow; });
    looseRow = addBoundRow(index);
    return looseRow.get();
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> present;
    if (binder) {
        for (const BoundRow& row : boundRows) present.push_back(row.widget.get());
    } else {
        for (const RefPtr<Widget>& item : items) present.push_back(item.get());
    }
    return present;
}

std::optional<size_t> ListView::getItemIndex(const Widget* item) const {
    if (binder) {
        for (const BoundRow& row : boundRows)
            if (row.widget.get() == item) return row.index;
        return std::nullopt;
    }
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index].get() == item) return index;
    return std::nullopt;
}

void ListView::removeItem(size_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    if (!binder) return removeChild(item);
    --boundCount;
    releaseRows([index](const BoundRow& row) { return row.index == index; });
    for (BoundRow& row : boundRows)
        if (row.index > index) binder(row.widget.get(), --row.index);
    scrollTo(offset);
}

void ListView::removeAllItems() {
    if (binder) {
        boundCount = 0;
        releaseRows([](const BoundRow&) { return true; });
        return scrollTo(offset);
    }
    std::vector<RefPtr<Widget>> leaving = items;
    for (const RefPtr<Widget>& item : leaving) removeChild(item.get());
}

void ListView::bindItems(size_t count, ItemBinder bind) {
    if (!itemModel) {
        logWarning("ListView \"%s\": no item model to copy", getName().c_str());
        return;
    }
    removeAllItems();
    binder = std::move(bind);
    boundCount = count;
    scrollTo(offset);
}

void ListView::addChild(Node* child) {
    bool known = child && child->getParent() == this;
    Widget::addChild(child);
    if (known || !child || child->getParent() != this) return;
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        items.emplace_back(widget);
        placeLastItem();
    }
}

void ListView::removeChild(Node* child) {
    std::erase_if(items, [child](const RefPtr<Widget>& item) { return item.get() == child; });
    Widget::removeChild(child);
    scrollTo(offset);
}

void ListView::setItemsMargin(float value) {
    margin = value;
    scrollTo(offset);
}

void ListView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    scrollTo(offset);
}

float ListView::contentHeight() const {
    if (binder) return boundCount > 0 ? boundPitch() * float(boundCount) - margin : 0;
    float height = 0;
    for (const RefPtr<Widget>& item : items) height += item->getBoundingBox().size.height;
    if (!items.empty()) height += margin * float(items.size() - 1);
    return height;
}

// Top to bottom from the list's top edge, moved up by the offset.
void ListView::layoutItems() {
    if (binder) return layoutBoundRows();
    float top = getContentSize().height + offset;
    for (const RefPtr<Widget>& item : items) top = placeItem(*item, top) - margin;
}

// Appending leaves the items above in place: a long list is built in linear time.
void ListView::placeLastItem() {
    float top = getContentSize().height + offset;
    if (items.size() > 1) top = items[items.size() - 2]->getBoundingBox().getMinY() - margin;
    placeItem(*items.back(), top);
}

// Puts the item's top edge at `top`; returns its bottom edge.
float ListView::placeItem(Widget& item, float top) {
    Rect box = item.getBoundingBox();
    Vec2 target(0, top - box.size.height);
    item.setPosition(item.getPosition() + (target - box.origin));
    return target.y;
}

// --- bound rows ------------------------------------------------------------------------

float ListView::boundPitch() const { return (itemModel ? itemModel->getBoundingBox().size.height : 0) + margin; }

float ListView::boundTop(size_t index) const { return getContentSize().height + offset - float(index) * boundPitch(); }

// The rows that meet the box, and one beyond each edge so a row never comes into view
// unbound; rows that leave go to the spares, and the spares take on the rows that come.
// The row holding the followed touch stays until the touch ends, out of sight: a hidden
// widget would no longer hear the touch, and the list would lose it.
void ListView::layoutBoundRows() {
    const float pitch = boundPitch();
    windowFirst = windowEnd = 0;
    if (pitch > 0 && boundCount > 0) {
        windowEnd = std::min(boundCount, static_cast<size_t>((offset + getContentSize().height) / pitch) + 2);
        windowFirst = std::min(windowEnd, static_cast<size_t>(offset / pitch));
        if (windowFirst > 0) --windowFirst;
    }
    releaseRows([this](const BoundRow& row) {
        return (row.index < windowFirst || row.index >= windowEnd) && row.widget != heldRow;
    });
    looseRow = nullptr;
    for (size_t index = windowFirst; index < windowEnd; ++index)
        if (!findBoundRow(index)) addBoundRow(index);
    for (const BoundRow& row : boundRows) placeItem(*row.widget, boundTop(row.index));
}

Widget* ListView::findBoundRow(size_t index) const {
    for (const BoundRow& row : boundRows)
        if (row.index == index) return row.widget.get();
    return nullptr;
}

// Null when the model cannot be copied.
Widget* ListView::addBoundRow(size_t index) {
    RefPtr<Widget> row = takeSpareRow();
    if (!row) return nullptr;
    binder(row.get(), index);
    placeItem(*row, boundTop(index));
    auto after =
        std::find_if(boundRows.begin(), boundRows.end(), [index](const BoundRow& r) { return r.index > index; });
    boundRows.insert(after, {index, row});
    return row.get();
}

RefPtr<Widget> ListView::takeSpareRow() {
    if (spareRows.empty()) {
        Widget* copy = itemModel ? itemModel->clone() : nullptr;
        if (copy) Widget::addChild(copy);
        return copy;
    }
    RefPtr<Widget> row = std::move(spareRows.back());
    spareRows.pop_back();
    row->setVisible(true);
    return row;
}

// A held row whose item goes takes the touch with it: the list stops following it.
template <class Leaving>
void ListView::releaseRows(Leaving leaving) {
    for (BoundRow& row : boundRows) {
        if (!leaving(row)) continue;
        if (row.widget == heldRow) {
            heldRow = nullptr;
            dragTouch = nullptr;
            scrolling = false;
            velocity = 0;
        }
        if (row.widget == looseRow) looseRow = nullptr;
        row.widget->setVisible(false);
        spareRows.push_back(std::move(row.widget));
    }
    std::erase_if(boundRows, [](const BoundRow& row) { return !row.widget; });
}

Widget* ListView::rowHolding(Node* node) const {
    while (node && node->getParent() != this) node = node->getParent();
    return dynamic_cast<Widget*>(node);
}

// --- scrolling -------------------------------------------------------------------------

float ListView::getMaxScrollOffset() const { return std::max(0.0f, contentHeight() - getContentSize().height); }

void ListView::setScrollOffset(float value) {
    velocity = 0;
    scrollTo(value);
}

void ListView::scrollTo(float value) {
    offset = std::clamp(value, 0.0f, getMaxScrollOffset());
    layoutItems();
}

bool ListView::onTouchBegan(Touch* touch) {
    if (!isEnabled() || !hitTest(touch->getLocation())) return false;
    startDrag(touch);
    return true;
}

void ListView::onTouchMoved(Touch* touch) { drag(touch, nullptr); }

void ListView::onTouchEnded(Touch* touch) { endDrag(touch); }

void ListView::onTouchCancelled(Touch* touch) { endDrag(touch); }

void ListView::interceptTouch(Widget* sender, TouchPhase phase, Touch* touch) {
    switch (phase) {
        case TouchPhase::Began:
            startDrag(touch);
            if (binder && touch == dragTouch.get()) heldRow = rowHolding(sender);
            break;
        case TouchPhase::Moved: drag(touch, sender); break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: endDrag(touch); break;
    }
}

void ListView::startDrag(Touch* touch) {
    if (dragTouch) return;
    dragTouch = touch;
    scrolling = false;
    velocity = 0;
}

void ListView::drag(Touch* touch, Widget* sender) {
    if (touch != dragTouch.get()) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    if (!scrolling) {
        if (std::fabs(now.y - convertToNodeSpace(touch->getStartLocation()).y) <= kScrollThreshold) return;
        scrolling = true;
        sampledOffset = offset;
        if (sender) sender->cancelTouch();
    }
    scrollTo(offset + now.y - convertToNodeSpace(touch->getPreviousLocation()).y);
}

// A tap leaves the list still; a scroll glides on at the speed it had.
void ListView::endDrag(Touch* touch) {
    if (touch != dragTouch.get()) return;
    dragTouch = nullptr;
    heldRow = nullptr;
    if (!scrolling) velocity = 0;
    scrolling = false;
}

void ListView::update(float dt) {
    if (dt <= 0) return;
    if (scrolling) {
        float measured = (offset - sampledOffset) / dt;
        velocity = velocity * kVelocitySmoothing + measured * (1 - kVelocitySmoothing);
        sampledOffset = offset;
    } else if (velocity != 0) {
        glide(dt);
    }
    // Items may have changed size since the last frame (a layout pass, new text).
    layoutItems();
}

void ListView::glide(float dt) {
    scrollTo(offset + velocity * dt);
    float speed = std::fabs(velocity) - kDeceleration * dt;
    bool atEnd = offset <= 0 || offset >= getMaxScrollOffset();
    velocity = atEnd || speed <= 0 ? 0 : std::copysign(speed, velocity);
}

// A wheel over the list scrolls it, a notch at a time, as a drag of that length would.
void ListView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
    ScrollListener* wheel = ScrollListener::create();
    wheel->onScroll = [this](Vec2 location, Vec2 steps) {
        if (!isEnabled() || steps.y == 0 || !hitTest(location)) return false;
        setScrollOffset(offset - steps.y * kWheelStep);
        return true;
    };
    SceneManager::getInstance().getEventDispatcher().addListener(wheel, this);
}

// --- drawing ---------------------------------------------------------------------------

void ListView::visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    canvas.pushClip(nodeToWorld.apply(Rect(Vec2(), getContentSize())));
    // Items scrolled wholly out of the box are skipped for this draw: a list of
    // thousands costs what its visible rows cost.
    const Rect box(Vec2(), getContentSize());
    std::vector<Widget*> skipped;
    for (Widget* item : getItems()) {
        if (!item->isVisible()) continue;
        if (box.intersectsRect(item->getBoundingBox())) continue;
        item->setVisible(false);
        skipped.push_back(item);
    }
    Widget::visit(canvas, parentToWorld, parentOpacity);
    for (Widget* item : skipped) item->setVisible(true);
    drawScrollBar(canvas, nodeToWorld, static_cast<uint8_t>(getOpacity() * parentOpacity / 255));
    canvas.popClip();
}

// Along the right edge: its length is the visible share of the content.
void ListView::drawScrollBar(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    float range = getMaxScrollOffset();
    if (!scrollBarEnabled || range <= 0) return;
    const Size& box = getContentSize();
    float length = std::max(kScrollBarMinLength, box.height * box.height / contentHeight());
    float top = box.height - (box.height - length) * offset / range;
    Color4B shade = kScrollBarColor;
    shade.a = static_cast<uint8_t>(shade.a * parentOpacity / 255);
    fillRect(canvas, nodeToWorld,
             Rect(box.width - kScrollBarWidth - kScrollBarInset, top - length, kScrollBarWidth, length), shade);
}

// --- copies ----------------------------------------------------------------------------

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const ListView& list = static_cast<const ListView&>(model);
    itemModel = list.itemModel;
    margin = list.margin;
    scrollBarEnabled = list.scrollBarEnabled;
}

}  // namespace stage

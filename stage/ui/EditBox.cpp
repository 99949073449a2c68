#include "stage/ui/EditBox.h"

#include "stage/core/Canvas.h"
#include "stage/input/Touch.h"
#include "stage/ui/EditBoxDelegate.h"
#include "stage/ui/TextInput.h"
#include "stage/ui/Utf8.h"

namespace stage {
namespace {
constexpr float kPadding = 6;
constexpr float kCaretWidth = 2;
}  // namespace

EditBox* EditBox::create(const Size& size) {
    return created(new EditBox(), [&](EditBox* box) { return box->initWithSize(size); });
}

EditBox::EditBox() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
}

EditBox::~EditBox() { TextInput::getInstance().forget(this); }

bool EditBox::initWithSize(const Size& size) {
    if (!Widget::init()) return false;
    label = Label::createWithSystemFont("", "Arial", 24);
    if (!label) return false;
    setContentSize(size);
    refreshLabel();
    return true;
}

// --- properties ------------------------------------------------------------------------

void EditBox::setText(const std::string& value) {
    text = value;
    refreshLabel();
}

void EditBox::setPlaceholder(const std::string& value) {
    placeholder = value;
    refreshLabel();
}

void EditBox::setFontName(const std::string& family) {
    label->setSystemFontName(family);
    refreshLabel();
}

void EditBox::setFontSize(float size) {
    label->setSystemFontSize(size);
    refreshLabel();
}

void EditBox::setFontColor(const Color4B& value) {
    fontColor = value;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& value) {
    placeholderColor = value;
    refreshLabel();
}

// --- editing ---------------------------------------------------------------------------

void EditBox::openKeyboard() { TextInput::getInstance().open(this); }

void EditBox::closeKeyboard() { TextInput::getInstance().close(this); }

bool EditBox::onTouchBegan(Touch* touch) {
    // A tap elsewhere ends the editing and goes on to whatever lies there.
    if (!hitTest(touch->getLocation())) {
        if (editing) closeKeyboard();
        return false;
    }
    return Widget::onTouchBegan(touch);
}

void EditBox::releasedInside() { openKeyboard(); }

void EditBox::onExit() {
    closeKeyboard();
    Widget::onExit();
}

void EditBox::editingBegan() {
    editing = true;
    refreshLabel();
    if (delegate) delegate->onEditingBegan(this);
}

void EditBox::editingEnded() {
    editing = false;
    composition.clear();
    refreshLabel();
    if (delegate) delegate->onEditingEnded(this);
}

void EditBox::insertText(const std::string& utf8) {
    std::string_view accepted = utf8;
    if (maxLength > 0) {
        size_t used = utf8Length(text);
        size_t room = used < size_t(maxLength) ? size_t(maxLength) - used : 0;
        accepted = utf8Prefix(accepted, room);
    }
    composition.clear();
    text += accepted;
    refreshLabel();
    if (!accepted.empty()) notifyTextChanged();
}

void EditBox::setComposition(const std::string& utf8) {
    composition = utf8;
    refreshLabel();
}

// While the IME composes, backspace is its business.
void EditBox::deleteBackward() {
    if (!composition.empty() || text.empty()) return;
    utf8DropLast(text);
    refreshLabel();
    notifyTextChanged();
}

void EditBox::returnPressed() {
    if (delegate) delegate->onReturn(this);
}

void EditBox::notifyTextChanged() {
    // A copy: the delegate may set the text while it reads this.
    std::string now = text;
    if (delegate) delegate->onTextChanged(this, now);
}

// --- look ------------------------------------------------------------------------------

void EditBox::refreshLabel() {
    std::string shown = text + composition;
    bool empty = shown.empty();
    label->setString(empty ? placeholder : shown);
    label->setTextColor(empty ? placeholderColor : fontColor);
    updateRenderers();
}

// Left-aligned; text wider than the box is shifted left so its end stays in view.
void EditBox::updateRenderers() {
    if (!label) return;
    const Size& box = getContentSize();
    float width = label->getContentSize().width;
    float x = width > box.width - 2 * kPadding ? box.width - kPadding - width : kPadding;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x, box.height / 2);
    label->setColor(getColor());
}

void EditBox::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    canvas.pushClip(nodeToWorld.apply(Rect(Vec2(), getContentSize())));
    label->visit(canvas, nodeToWorld, parentOpacity);
    if (editing) {
        bool showsText = !text.empty() || !composition.empty();
        float x = label->getPositionX() + (showsText ? label->getContentSize().width : 0);
        float height = label->getSystemFontSize();
        Color4B shade = fontColor;
        shade.a = static_cast<uint8_t>(shade.a * parentOpacity / 255);
        fillRect(canvas, nodeToWorld, Rect(x, (getContentSize().height - height) / 2, kCaretWidth, height), shade);
    }
    canvas.popClip();
}

// --- copies ----------------------------------------------------------------------------

Widget* EditBox::createCloneInstance() const { return EditBox::create(getContentSize()); }

void EditBox::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const EditBox& box = static_cast<const EditBox&>(model);
    label->setSystemFontName(box.label->getSystemFontName());
    label->setSystemFontSize(box.label->getSystemFontSize());
    text = box.text;
    placeholder = box.placeholder;
    fontColor = box.fontColor;
    placeholderColor = box.placeholderColor;
    maxLength = box.maxLength;
    returnType = box.returnType;
    refreshLabel();
}

}  // namespace stage

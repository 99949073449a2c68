/*
 * Edits one line of UTF-8 text and draws it with a label, a caret and a selection. TextInput calls
 * the private editing methods while the box has the text entry; they change the text, the
 * composition or the two byte offsets, caret and anchor. refreshLabel() then rebuilds the label's
 * string and measures where caret and selection stand, and updateRenderers() scrolls the label to
 * suit. Typed and deleted text goes through replaceSelection(), which also tells the delegate;
 * setText() does not.
 */
#include "stage/ui/EditBox.h"

#include "stage/core/Canvas.h"
#include "stage/input/Touch.h"
#include "stage/ui/EditBoxDelegate.h"
#include "stage/ui/TextInput.h"
#include "stage/ui/Utf8.h"

namespace stage {
namespace {
// Kept clear on both the left and the right of the text.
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

// open() handed TextInput a plain pointer to this box, which must not be used once the box is
// gone.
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
    // Both offsets move together, since the old ones could lie past the end of the new text or
    // inside one of its characters.
    caret = anchor = text.size();
    refreshLabel();
}

// The caret counts bytes: behind a single two-byte "é" it is 2, and the answer is 1.
size_t EditBox::getCaretPosition() const { return utf8Length(std::string_view(text).substr(0, caret)); }

std::string EditBox::getSelectedText() const {
    return text.substr(selectionStart(), selectionEnd() - selectionStart());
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
    // Text still being composed is dropped, not inserted, and the label is refreshed before the
    // delegate hears of the end.
    composition.clear();
    refreshLabel();
    if (delegate) delegate->onEditingEnded(this);
}

void EditBox::insertText(const std::string& utf8) {
    std::string_view accepted = utf8;
    if (maxLength > 0) {
        // The selection is about to be replaced, so its characters don't count. With a limit of 10
        // and 8 characters of which 3 are selected, 5 are kept and 5 more fit. Text set from code
        // may already exceed the limit; room is then 0, where a plain subtraction would wrap round
        // to a huge size.
        size_t kept = utf8Length(text) - utf8Length(getSelectedText());
        size_t room = kept < size_t(maxLength) ? size_t(maxLength) - kept : 0;
        accepted = utf8Prefix(accepted, room);
    }
    composition.clear();
    // With nothing to insert, the selection stays and the delegate is not told, but the label must
    // still lose the composition.
    if (accepted.empty()) return refreshLabel();
    replaceSelection(accepted);
}

void EditBox::setComposition(const std::string& utf8) {
    composition = utf8;
    refreshLabel();
}

// While the IME composes, backspace and delete are its business.
void EditBox::deleteBackward() {
    if (!composition.empty()) return;
    // Without a selection, the anchor steps back one character, which makes that character the
    // selection to remove. If it cannot move, as at the start of the text, the next test skips the
    // edit and the notification.
    if (caret == anchor) anchor = utf8Previous(text, caret);
    if (caret != anchor) replaceSelection("");
}

void EditBox::deleteForward() {
    if (!composition.empty()) return;
    if (caret == anchor) anchor = utf8Next(text, caret);
    if (caret != anchor) replaceSelection("");
}

// Left or Right with a selection and no Shift goes to the selection's end on that side.
void EditBox::moveCaret(TextInput::CaretMove move, bool extendSelection) {
    using Move = TextInput::CaretMove;
    // With bytes 1 to 3 of "abcd" selected, Left puts the caret at 1 and Right at 3, with no
    // further step.
    const bool collapse = !extendSelection && caret != anchor && (move == Move::Left || move == Move::Right);
    switch (move) {
        case Move::Left: caret = collapse ? selectionStart() : utf8Previous(text, caret); break;
        case Move::Right: caret = collapse ? selectionEnd() : utf8Next(text, caret); break;
        case Move::Home: caret = 0; break;
        case Move::End: caret = text.size(); break;
    }
    // When extending, the anchor stays put and the selection runs from there to the new caret.
    if (!extendSelection) anchor = caret;
    refreshLabel();
}

void EditBox::selectAll() {
    anchor = 0;
    caret = text.size();
    refreshLabel();
}

void EditBox::replaceSelection(std::string_view replacement) {
    const size_t start = selectionStart();
    text.replace(start, selectionEnd() - start, replacement);
    caret = anchor = start + replacement.size();
    refreshLabel();
    // Comes last, when text, offsets and label agree, because the delegate may change the text
    // from inside the call.
    notifyTextChanged();
}

void EditBox::returnPressed() {
    if (delegate) delegate->onReturn(this);
}

void EditBox::cancelled() {
    if (delegate) delegate->onCancel(this);
}

void EditBox::notifyTextChanged() {
    // A copy: the delegate may set the text while it reads this.
    std::string now = text;
    if (delegate) delegate->onTextChanged(this, now);
}

// --- look ------------------------------------------------------------------------------

void EditBox::refreshLabel() {
    // The composition is spliced in at the caret for display only: "abcd" with the caret at 2 and
    // "x" being composed shows "abxcd", and the caret is drawn after "abx".
    const std::string before = text.substr(0, caret) + composition;
    const std::string shown = before + text.substr(caret);
    const bool empty = shown.empty();
    label->setString(empty ? placeholder : shown);
    label->setTextColor(empty ? placeholderColor : fontColor);
    caretX = label->measureWidth(before);
    // The selection's other end lies on the far side of the composition from the caret.
    const float anchorX =
        label->measureWidth(anchor < caret ? text.substr(0, anchor) : before + text.substr(caret, anchor - caret));
    // In that example an anchor at 1 is measured over "a" and one at 4 over "abxcd". Ordering the
    // two gives a left and a right edge whichever way the selection was made.
    selectionStartX = std::min(caretX, anchorX);
    selectionEndX = std::max(caretX, anchorX);
    updateRenderers();
}

// Left-aligned; text wider than the box is shifted left so the caret stays in view.
void EditBox::updateRenderers() {
    // Widget::init() runs before initWithSize() makes the label, so a call from there has nothing
    // to place.
    if (!label) return;
    const Size& box = getContentSize();
    const float room = box.width - 2 * kPadding;
    // In a box 100 wide, room is 88. A caret at 50 fits and x stays 6; a caret at 120 gives 6 + 88
    // - 120 - 2 = -28, which draws it from 92 to 94, right at the padding.
    const float x = caretX + kCaretWidth > room ? kPadding + room - caretX - kCaretWidth : kPadding;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x, box.height / 2);
    label->setColor(getColor());
}

void EditBox::drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t parentOpacity) {
    // Cuts off scrolled text at the box's edges; the popClip() at the end must match it.
    canvas.pushClip(nodeToWorld.apply(Rect(Vec2(), getContentSize())));
    const float height = label->getSystemFontSize();
    const float bottom = (getContentSize().height - height) / 2;
    const float x = label->getPositionX();
    Color4B shade = fontColor;
    // Caret and selection are filled directly, so the parent's opacity is worked in here: alpha
    // 200 under opacity 128 becomes 100, and the selection takes a third of that, 33.
    shade.a = static_cast<uint8_t>(shade.a * parentOpacity / 255);
    if (editing && selectionEndX > selectionStartX) {
        Color4B highlight = shade;
        highlight.a = static_cast<uint8_t>(highlight.a / 3);
        // Filled before the label is visited, so the text lies on top of the selection.
        fillRect(canvas, nodeToWorld, Rect(x + selectionStartX, bottom, selectionEndX - selectionStartX, height),
                 highlight);
    }
    label->visit(canvas, nodeToWorld, parentOpacity);
    if (editing) fillRect(canvas, nodeToWorld, Rect(x + caretX, bottom, kCaretWidth, height), shade);
    canvas.popClip();
}

// --- copies ----------------------------------------------------------------------------

Widget* EditBox::createCloneInstance() const { return EditBox::create(getContentSize()); }

// The model must be an EditBox, as the cast is unchecked. The delegate, the composition and the
// editing state are not taken over, and the copy starts with its caret at the end and nothing
// selected.
void EditBox::copyPropertiesFrom(const Widget& model) {
    Widget::copyPropertiesFrom(model);
    const EditBox& box = static_cast<const EditBox&>(model);
    // Set on the label directly, not through setFontName() and setFontSize(), so one
    // refreshLabel() at the end covers all the changes.
    label->setSystemFontName(box.label->getSystemFontName());
    label->setSystemFontSize(box.label->getSystemFontSize());
    text = box.text;
    caret = anchor = text.size();
    placeholder = box.placeholder;
    fontColor = box.fontColor;
    placeholderColor = box.placeholderColor;
    maxLength = box.maxLength;
    returnType = box.returnType;
    refreshLabel();
}

}  // namespace stage

/*
 * Routes typed text and editing keys to the one active edit box and tells the platform when entry
 * opens or closes. Callbacks may open or close entry again, so active is updated before they run,
 * and a local reference keeps the box alive meanwhile.
 */
#include "stage/ui/TextInput.h"

#include "stage/core/RefPtr.h"
#include "stage/platform/CurrentService.h"
#include "stage/ui/EditBox.h"

namespace stage {

TextInput& TextInput::getInstance() { return CurrentService<TextInput>::get(); }

void TextInput::open(EditBox* box) {
    if (!box || box == active) return;
    RefPtr<EditBox> keep(box);
    EditBox* previous = active;
    active = box;
    // Moving from one box to another leaves the platform's input on, so the hook runs only when no
    // box had entry.
    if (previous)
        previous->editingEnded();
    else if (platformHook)
        platformHook(true);
    // The previous box's delegate may have moved entry elsewhere.
    if (active == box) box->editingBegan();
}

void TextInput::close(EditBox* box) {
    if (!box || box != active) return;
    RefPtr<EditBox> keep(box);
    // Cleared first, so a nested close() of this box returns at once.
    active = nullptr;
    if (platformHook) platformHook(false);
    box->editingEnded();
}

// Takes no reference, unlike close(), because the box is already being destroyed.
void TextInput::forget(EditBox* box) {
    if (!box || box != active) return;
    active = nullptr;
    if (platformHook) platformHook(false);
}

void TextInput::insertText(const std::string& utf8) {
    RefPtr<EditBox> box(active);
    if (box) box->insertText(utf8);
}

void TextInput::setComposition(const std::string& utf8) {
    RefPtr<EditBox> box(active);
    if (box) box->setComposition(utf8);
}

void TextInput::deleteBackward() {
    RefPtr<EditBox> box(active);
    if (box) box->deleteBackward();
}

void TextInput::deleteForward() {
    RefPtr<EditBox> box(active);
    if (box) box->deleteForward();
}

void TextInput::moveCaret(CaretMove move, bool extendSelection) {
    RefPtr<EditBox> box(active);
    if (box) box->moveCaret(move, extendSelection);
}

void TextInput::selectAll() {
    RefPtr<EditBox> box(active);
    if (box) box->selectAll();
}

void TextInput::paste(const std::string& utf8) {
    std::string line;
    for (char byte : utf8) {
        if (byte == '\n' || byte == '\r') break;
        // The unsigned cast lets UTF-8 bytes from 0x80 up pass where char is signed. A tab is
        // dropped, so "a\tb\nc" gives "ab".
        if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) line += byte;
    }
    insertText(line);
}

void TextInput::cancel() {
    RefPtr<EditBox> box(active);
    if (!box) return;
    // close() clears active, so the local reference is what cancelled() is called through.
    close(box.get());
    box->cancelled();
}

void TextInput::submit() {
    RefPtr<EditBox> box(active);
    if (!box) return;
    close(box.get());
    box->returnPressed();
}

}  // namespace stage

#pragma once
// The one text entry of the program: at most one edit box receives typed text at a
// time. The platform layer feeds it what the user types and installs a hook that
// turns its own text input (and IME) on and off as entry opens and closes.
#include <functional>
#include <string>

namespace stage {

class EditBox;

class TextInput {
public:
    // Where the editing keys move the caret: a character left or right, the start, the end.
    enum class CaretMove { Left, Right, Home, End };

    // The current stage's (see Stage).
    static TextInput& getInstance();
    TextInput() = default;

    // Called with true when entry opens and false when it closes; empty to uninstall.
    void setPlatformHook(std::function<void(bool active)> hook) { platformHook = std::move(hook); }

    // Gives entry to `box`, ending the editing of the box that had it.
    void open(EditBox* box);
    // Ends the editing of `box` if it has entry.
    void close(EditBox* box);
    // The box leaves without hearing from its delegate (it is being destroyed).
    void forget(EditBox* box);
    bool isActive() const { return active != nullptr; }
    EditBox* getActiveBox() const { return active; }

    // From the platform layer; ignored while no box has entry.
    void insertText(const std::string& utf8);
    // The IME's text still being composed; empty when composition ends.
    void setComposition(const std::string& utf8);
    // Backspace and Delete: the selection, else the character before or after the caret.
    void deleteBackward();
    void deleteForward();
    // With `extendSelection` (Shift held) the selection grows or shrinks to the caret.
    void moveCaret(CaretMove move, bool extendSelection);
    void selectAll();
    // Pasted text goes in as typed text does; a one-line box takes its first line, without
    // control characters.
    void paste(const std::string& utf8);
    // The return key: editing ends, then the delegate hears the return.
    void submit();
    // The escape key: editing ends, then the delegate hears that it was given up.
    void cancel();

private:
    EditBox* active = nullptr;  // not owned: a box leaves before it goes
    std::function<void(bool)> platformHook;
};

}  // namespace stage

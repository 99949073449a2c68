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
    void deleteBackward();
    // The return key: editing ends, then the delegate hears the return.
    void submit();

private:
    EditBox* active = nullptr;  // not owned: a box leaves before it goes
    std::function<void(bool)> platformHook;
};

}  // namespace stage

#pragma once
// What an edit box tells the object that follows its editing. All on the main thread.
#include <string>

namespace stage {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    // Text entry opened for the box.
    virtual void onEditingBegan(EditBox* /*box*/) {}
    // Text entry closed: the user tapped elsewhere, pressed return or the box left the stage.
    virtual void onEditingEnded(EditBox* /*box*/) {}
    // After each typed or deleted character; `text` is the whole new text.
    virtual void onTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    // The return key, after the editing has ended.
    virtual void onReturn(EditBox* /*box*/) {}
    // The escape key, after the editing has ended: the person gave the editing up.
    virtual void onCancel(EditBox* /*box*/) {}
};

}  // namespace stage

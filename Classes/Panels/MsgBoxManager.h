#pragma once
// The modal rename dialog: a dimmed screen, a card with a title, a text box prefilled
// with the starting text, and OK and Cancel. While it is shown no touch reaches what
// lies beneath it. OK hands the entered text to a member function of the target, then
// the dialog removes itself; Cancel only removes it. The keyboard's Enter confirms as OK
// does, and Escape gives up as Cancel does.
//
// Use: create(), setBoxInfo(), initContentWithEditBox(), then add it to a parent.
#include <functional>
#include <string>

#include "stage/core/ColorLayer.h"
#include "stage/core/Layer.h"
#include "stage/core/Size.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/ui/EditBox.h"
#include "stage/ui/EditBoxDelegate.h"

class MsgBoxManager : public stage::ColorLayer, public stage::EditBoxDelegate {
public:
    // What OK calls: the target, the dialog as the node, and the entered text as a C
    // string that is valid during the call only.
    using BuyFunND = std::function<void(stage::Ref* target, stage::Node* box, void* text)>;

    static MsgBoxManager* create();
    bool init() override;

    // `funND` is a member function of the target's class; it is called only while the
    // target is of that class.
    template <class T>
    void setBoxInfo(T* delegateTarget, void (T::*funND)(stage::Node*, void*), const std::string& text,
                    const std::string& titleText) {
        setTarget(delegateTarget);
        setBuyFunND([funND](stage::Ref* on, stage::Node* box, void* entered) {
            if (T* receiver = dynamic_cast<T*>(on)) (receiver->*funND)(box, entered);
        });
        setType(text);
        setTitle(titleText);
    }
    // Builds the card from the values set before and opens the text entry at once.
    void initContentWithEditBox();
    // OK (tag 0) and Cancel (tag 1).
    void menuSureAndCancel(stage::Ref* sender);

    void onEditingBegan(stage::EditBox* box) override;
    void onEditingEnded(stage::EditBox* box) override;
    void onTextChanged(stage::EditBox* box, const std::string& text) override;
    void onReturn(stage::EditBox* box) override;
    void onCancel(stage::EditBox* box) override;

    // The starting text of the box.
    const std::string& getType() const { return type; }
    void setType(const std::string& value) { type = value; }
    const std::string& getTitle() const { return title; }
    void setTitle(const std::string& value) { title = value; }
    // Not owned: the opener keeps it alive while the dialog is shown.
    stage::Ref* getTarget() const { return target; }
    void setTarget(stage::Ref* value) { target = value; }
    const BuyFunND& getBuyFunND() const { return buyFunND; }
    void setBuyFunND(BuyFunND value) { buyFunND = std::move(value); }

    // The text as it stands in the box.
    const std::string& getEditText() const { return editText; }
    // Null before the card is built and after OK was handled.
    stage::EditBox* getEditBox() const { return editBox; }

private:
    MsgBoxManager() = default;
    // What OK does: the target hears the text once, then the dialog goes.
    void confirm();

    stage::Size visibleSize;
    stage::Layer* contentLayer = nullptr;  // a child: owned by the graph
    stage::EditBox* editBox = nullptr;     // in the card: owned by the graph
    std::string editText;
    std::string type;
    std::string title;
    stage::Ref* target = nullptr;
    BuyFunND buyFunND;
};

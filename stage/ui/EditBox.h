#pragma once
// A one-line text entry field. Tapping it (or openKeyboard()) gives it the program's
// text entry (TextInput); tapping elsewhere or the return key ends the editing. It
// shows its text, or the placeholder while empty, with a caret while editing; text
// wider than the box scrolls so that its end stays in view.
//
// The maximum length counts characters, not bytes: typed text that would pass it is
// cut at a character boundary. Text set from code is taken as it is.
#include <string>

#include "stage/core/RefPtr.h"
#include "stage/render/Label.h"
#include "stage/ui/Widget.h"

namespace stage {

class EditBoxDelegate;

class EditBox : public Widget {
public:
    // Only a hint to an on-screen keyboard; the desktop has none.
    enum class ReturnType { Default, Done, Send, Search, Go };

    static EditBox* create(const Size& size);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text; }
    void setPlaceholder(const std::string& value);
    const std::string& getPlaceholder() const { return placeholder; }
    void setFontName(const std::string& family);
    void setFontSize(float size);
    float getFontSize() const { return label->getSystemFontSize(); }
    void setFontColor(const Color4B& value);
    const Color4B& getFontColor() const { return fontColor; }
    void setPlaceholderFontColor(const Color4B& value);
    const Color4B& getPlaceholderFontColor() const { return placeholderColor; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int characters) { maxLength = characters; }
    int getMaxLength() const { return maxLength; }
    void setReturnType(ReturnType value) { returnType = value; }
    ReturnType getReturnType() const { return returnType; }
    // Not owned: it must outlive the box or be unset first.
    void setDelegate(EditBoxDelegate* value) { delegate = value; }
    EditBoxDelegate* getDelegate() const { return delegate; }

    // Opens the text entry for the box as if it had been tapped.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing; }
    // What the IME is composing, shown after the text but not part of it.
    const std::string& getComposition() const { return composition; }
    // What the box shows now: text and composition, or the placeholder.
    const std::string& getDisplayedText() const { return label->getString(); }

    void onExit() override;

protected:
    EditBox();
    bool initWithSize(const Size& size);
    bool onTouchBegan(Touch* touch) override;
    void releasedInside() override;
    void updateRenderers() override;
    void drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    friend class TextInput;
    // What the text entry delivers while the box has it.
    void editingBegan();
    void editingEnded();
    void insertText(const std::string& utf8);
    void setComposition(const std::string& utf8);
    void deleteBackward();
    void returnPressed();
    void refreshLabel();
    void notifyTextChanged();

    std::string text;
    std::string placeholder;
    std::string composition;
    Color4B fontColor;
    Color4B placeholderColor{128, 128, 128, 255};
    int maxLength = 0;
    ReturnType returnType = ReturnType::Default;
    EditBoxDelegate* delegate = nullptr;  // not owned
    bool editing = false;
    RefPtr<Label> label;
};

}  // namespace stage

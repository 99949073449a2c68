#pragma once
// A one-line text entry field. Tapping it (or openKeyboard()) gives it the program's
// text entry (TextInput); tapping elsewhere, the return key or the escape key ends the
// editing. It shows its text, or the placeholder while empty, with a caret and the
// selection while editing; text wider than the box scrolls so that the caret stays in
// view. Typing and pasting replace the selection; the caret moves a character at a time
// or to either end, and Shift selects as it moves.
//
// The maximum length counts characters, not bytes: typed text that would pass it is
// cut at a character boundary. Text set from code is taken as it is, with the caret at
// its end.
#include <algorithm>
#include <string>
#include <string_view>

#include "stage/core/RefPtr.h"
#include "stage/render/Label.h"
#include "stage/ui/TextInput.h"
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
    // What the box shows now: text with the composition at the caret, or the placeholder.
    const std::string& getDisplayedText() const { return label->getString(); }
    // The characters before the caret.
    size_t getCaretPosition() const;
    std::string getSelectedText() const;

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
    void deleteForward();
    void moveCaret(TextInput::CaretMove move, bool extendSelection);
    void selectAll();
    void returnPressed();
    void cancelled();
    // Puts `replacement` where the selection is (at the caret when none) and the caret after it.
    void replaceSelection(std::string_view replacement);
    size_t selectionStart() const { return std::min(caret, anchor); }
    size_t selectionEnd() const { return std::max(caret, anchor); }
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
    // Byte offsets into `text`, on character boundaries: the caret, and the selection's
    // other end (the caret itself when nothing is selected).
    size_t caret = 0;
    size_t anchor = 0;
    // Where the caret and the selection's ends stand in the label, in points.
    float caretX = 0;
    float selectionStartX = 0;
    float selectionEndX = 0;
    RefPtr<Label> label;
};

}  // namespace stage

/*
 * Drives edit boxes through the one text entry they share, as a keyboard or an IME would, and
 * checks text, caret and selection. Opening a box makes it the entry's active box, and typing,
 * deleting and caret moves then go to that box until the entry ends or moves to another. The
 * delegate and the platform hook write into the same journal, so the tests can check the order
 * between the two kinds of call as well as the calls themselves.
 */
#include <gtest/gtest.h>

#include "stage/ui/EditBox.h"
#include "stage/ui/EditBoxDelegate.h"
#include "stage/ui/TextInput.h"
#include "tests/stage/ui/UiFixture.h"

using namespace stage;

namespace {

// Writes each callback into the journal it is given, which must outlive it. It does not note which
// box called, so boxes sharing one delegate are told apart only by the order of entries.
class RecordingDelegate : public EditBoxDelegate {
public:
    explicit RecordingDelegate(Journal& givenJournal) : journal(givenJournal) {}
    void onEditingBegan(EditBox*) override { journal.add("began"); }
    void onEditingEnded(EditBox*) override { journal.add("ended"); }
    void onTextChanged(EditBox*, const std::string& text) override { journal.add("changed:" + text); }
    void onReturn(EditBox*) override { journal.add("return"); }
    void onCancel(EditBox*) override { journal.add("cancel"); }
    Journal& journal;
};

class EditBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Notes when the platform's own text entry would be switched on or off, in the same
        // journal as the delegate's calls.
        entry().setPlatformHook([this](bool active) { heard.add(active ? "on" : "off"); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken out before the base class ends the stage.
        entry().setPlatformHook({});
        UiFixture::TearDown();
    }
    static TextInput& entry() { return TextInput::getInstance(); }
    // 500 × 60 centred on (640, 360).
    EditBox* addBox() {
        EditBox* box = EditBox::create(Size(500, 60));
        box->setPosition(640, 360);
        box->setDelegate(&delegate);
        scene->addChild(box);
        return box;
    }
    // A box with entry, holding `text`, that takes `limit` characters.
    EditBox* openBox(int limit, const std::string& text) {
        EditBox* box = addBox();
        box->setMaxLength(limit);
        // Text set from code is not cut by the limit, even though the limit is set first; only
        // what is typed afterwards is measured against it.
        box->setText(text);
        box->openKeyboard();
        return box;
    }
    void tap(Vec2 at) {
        input().touchDown(0, at);
        input().touchUp(0, at);
    }
    Journal heard;
    // Declared after heard because members are made in order of declaration and this one keeps a
    // reference to it.
    RecordingDelegate delegate{heard};
};

// Types each piece of text in turn and compares what the box holds. With a limit of 20 and 19
// digits already in, "日本" has room for one character, so "日" goes in whole although the text is
// then 22 bytes long. A limit of 0 means no limit.
TEST_F(EditBoxTest, TheLimitCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        int limit;
        const char* start;
        std::vector<std::string> typed;
        const char* expected;
    };
    const Case cases[] = {
        {"21st letter", 20, "", {"abcdefghijklmnopqrst", "u"}, "abcdefghijklmnopqrst"},
        {"cut between characters", 20, "", {"1234567890123456789", "日本"}, "1234567890123456789日"},
        {"21st of three-byte characters",
         20,
         "",
         {"一二三四五六七八九十一二三四五六七八九十", "百"},
         "一二三四五六七八九十一二三四五六七八九十"},
        {"four-byte characters", 3, "", {"a😀b😀"}, "a😀b"},
        {"no limit", 0, "", {"a long text that nothing cuts short"}, "a long text that nothing cuts short"},
        {"text from code is kept", 5, "toolongname", {"x"}, "toolongname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = openBox(c.limit, c.start);
        for (const std::string& text : c.typed) entry().insertText(text);
        EXPECT_EQ(box->getText(), c.expected);
        // Takes the box off the scene so that the next case opens its own with nothing left over.
        box->removeFromParent();
    }
}

TEST_F(EditBoxTest, EditingFollowsTapsTypingAndReturn) {
    Journal below;
    addGround(below);
    EditBox* box = addBox();
    box->setPlaceholder("name");
    EXPECT_EQ(box->getDisplayedText(), "name");

    tap({640, 360});
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(entry().getActiveBox(), box);
    entry().insertText("ab");
    entry().setComposition("ni");
    EXPECT_EQ(box->getText(), "ab") << "composition is not text yet";
    EXPECT_EQ(box->getDisplayedText(), "abni");
    entry().insertText("你");
    EXPECT_EQ(box->getDisplayedText(), "ab你");
    // One call takes the whole of "你", three bytes in UTF-8, and leaves "ab".
    entry().deleteBackward();
    entry().submit();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(entry().isActive());
    // The composition left no "changed" entry, since only inserted text counts. At the end the
    // platform is switched off first, then the delegate hears "ended", and "return" comes last.
    EXPECT_EQ(heard.text(), "on began changed:ab changed:ab你 changed:ab off ended return");
    EXPECT_EQ(below.text(), "") << "the tap on the box is its own";

    heard.entries.clear();
    tap({640, 360});
    // The box covers x 390..890 and y 330..390, so this tap misses it and ends the editing without
    // a "return".
    tap({100, 100});
    EXPECT_EQ(heard.text(), "on began off ended");
    EXPECT_EQ(below.text(), "began ended") << "the tap elsewhere goes on to what lies there";
}

TEST_F(EditBoxTest, EntryMovesBetweenBoxesAndEndsWhenTheBoxLeaves) {
    EditBox* first = addBox();
    EditBox* second = EditBox::create(Size(100, 40));
    second->setDelegate(&delegate);
    // Entry is given to a box that has no parent yet, and the delegate hears of it as usual.
    second->openKeyboard();  // before it is on the stage, as a dialog does
    first->openKeyboard();
    EXPECT_EQ(entry().getActiveBox(), first);
    // The first box hears "ended" before the second hears "began", and the hook is not called
    // again in between.
    EXPECT_EQ(heard.text(), "on began ended began") << "the platform's entry stays on while it moves";

    heard.entries.clear();
    first->removeFromParent();
    EXPECT_FALSE(entry().isActive());
    EXPECT_EQ(heard.text(), "off ended");

    // A box that goes away unseen while it has entry takes entry with it.
    EditBox* lost = EditBox::create(Size(100, 40));
    // This box is never added to a parent, so nothing keeps it past the step, and it goes while it
    // is still the active box.
    lost->openKeyboard();
    step();
    EXPECT_FALSE(entry().isActive());
    // With no active box there is nowhere for the text to go; the call must do nothing, and above
    // all not reach the box that has gone.
    entry().insertText("ignored");
}

// The editing keys of a desktop text box, one step at a time through the text entry.
TEST_F(EditBoxTest, EditingKeysMoveTheCaretSelectAndReplace) {
    using Move = TextInput::CaretMove;
    // One key press or edit. Only Go and Select read move, and only Type and Paste read text; the
    // defaults fill in for the others.
    struct Step {
        enum { Type, Paste, Backspace, Delete, Go, Select, All } what;
        Move move = Move::End;
        std::string text = "";
    };
    const auto type = [](std::string text) { return Step{Step::Type, Move::End, std::move(text)}; };
    const auto go = [](Move move) { return Step{Step::Go, move}; };
    const auto select = [](Move move) { return Step{Step::Select, move}; };
    const Step backspace{Step::Backspace}, del{Step::Delete}, all{Step::All};
    struct Case {
        const char* name;
        int limit;
        const char* start;
        std::vector<Step> steps;
        const char* text;
        // Counted in characters: in "录音1" the caret starts at 3, two moves left bring it to 1, and
        // Backspace then takes "录" and leaves it at 0.
        size_t caret;
        const char* selected;
    };
    // The cases keep only a pointer into this string, so it has to live as long as they do.
    const std::string twenty(20, 'n');
    // The limit is applied after the selection is taken out: with "e" of "abcde" selected, four
    // characters remain and the limit of 5 leaves room for one, so of "xyz" only "x" goes in.
    // Moving without selecting ends a selection at the side moved towards: after "ab" is selected
    // in "abcd", Right puts the caret at 2 and not at 3.
    const Case cases[] = {
        {"Home then typing inserts at the start", 20, "take", {go(Move::Home), type("my ")}, "my take", 3, ""},
        {"Backspace takes the character before the caret",
         20,
         "abcd",
         {go(Move::Left), go(Move::Left), backspace},
         "acd",
         1,
         ""},
        {"Delete takes the one after it", 20, "abcd", {go(Move::Home), del}, "bcd", 0, ""},
        {"Delete at the end and Backspace at the start change nothing",
         20,
         "ab",
         {del, go(Move::Home), backspace},
         "ab",
         0,
         ""},
        {"the caret moves by characters, not bytes",
         20,
         "录音1",
         {go(Move::Left), go(Move::Left), backspace},
         "音1",
         0,
         ""},
        {"Shift+Left selects and typing replaces the selection",
         20,
         "take 1",
         {select(Move::Left), type("2")},
         "take 2",
         6,
         ""},
        {"Shift+Home selects back to the start", 20, "abc", {go(Move::Left), select(Move::Home)}, "abc", 0, "ab"},
        {"Ctrl+A then Backspace clears the name", 20, "a long name", {all, backspace}, "", 0, ""},
        {"a selection makes room within the limit", 20, twenty.c_str(), {all, type("new name")}, "new name", 8, ""},
        {"typing past the limit over a small selection", 5, "abcde", {select(Move::Left), type("xyz")}, "abcdx", 5, ""},
        {"Left and Right end a selection at its sides",
         20,
         "abcd",
         {go(Move::Home), select(Move::Right), select(Move::Right), go(Move::Right), type("x"), all, go(Move::Left),
          type("<")},
         "<abxcd",
         1,
         ""},
        {"Delete takes a selection whole", 20, "abcd", {go(Move::Home), select(Move::End), del}, "", 0, ""},
        {"a paste is typed text: its first line, no control characters",
         20,
         "a",
         {{Step::Paste, Move::End, "b\tc\nd"}},
         "abc",
         3,
         ""},
        {"a paste is cut at the limit", 5, "abc", {{Step::Paste, Move::End, "defgh"}}, "abcde", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = openBox(c.limit, c.start);
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::Type: entry().insertText(step.text); break;
                case Step::Paste: entry().paste(step.text); break;
                case Step::Backspace: entry().deleteBackward(); break;
                case Step::Delete: entry().deleteForward(); break;
                case Step::Go: entry().moveCaret(step.move, false); break;
                // The second argument makes the move extend the selection, as Shift does; with
                // false, as above, the move drops it.
                case Step::Select: entry().moveCaret(step.move, true); break;
                case Step::All: entry().selectAll(); break;
            }
        }
        EXPECT_EQ(box->getText(), c.text);
        // Checked apart from the text, because a wrong caret shows in the text only once something
        // more is typed.
        EXPECT_EQ(box->getCaretPosition(), c.caret);
        EXPECT_EQ(box->getSelectedText(), c.selected);
        box->removeFromParent();
    }
}

// What the IME composes shows at the caret; Escape ends the editing and says it was given up.
TEST_F(EditBoxTest, CompositionShowsAtTheCaretAndEscapeGivesTheEditingUp) {
    EditBox* box = addBox();
    box->setText("ab");
    box->openKeyboard();
    entry().moveCaret(TextInput::CaretMove::Left, false);
    entry().setComposition("ni");
    // The caret stands at 1, between "a" and "b", and the composition is shown there while the
    // text itself remains "ab".
    EXPECT_EQ(box->getDisplayedText(), "anib");
    entry().deleteForward();
    EXPECT_EQ(box->getText(), "ab") << "while the IME composes, Delete is its business";
    heard.entries.clear();
    entry().cancel();
    EXPECT_FALSE(box->isEditing());
    // The same order as for a submit, with "cancel" in the place of "return". There is no
    // "changed" entry: the composition was dropped without ever becoming text.
    EXPECT_EQ(heard.text(), "off ended cancel");
    EXPECT_EQ(box->getText(), "ab");
}

}  // namespace

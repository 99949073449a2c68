#include <gtest/gtest.h>

#include "stage/ui/EditBox.h"
#include "stage/ui/EditBoxDelegate.h"
#include "stage/ui/TextInput.h"
#include "tests/stage/ui/UiFixture.h"

using namespace stage;

namespace {

class RecordingDelegate : public EditBoxDelegate {
public:
    explicit RecordingDelegate(Journal& givenJournal) : journal(givenJournal) {}
    void onEditingBegan(EditBox*) override { journal.add("began"); }
    void onEditingEnded(EditBox*) override { journal.add("ended"); }
    void onTextChanged(EditBox*, const std::string& text) override { journal.add("changed:" + text); }
    void onReturn(EditBox*) override { journal.add("return"); }
    Journal& journal;
};

class EditBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        entry().setPlatformHook([this](bool active) { heard.add(active ? "on" : "off"); });
    }
    void TearDown() override {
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
    void tap(Vec2 at) {
        input().touchDown(0, at);
        input().touchUp(0, at);
    }
    Journal heard;
    RecordingDelegate delegate{heard};
};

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
        EditBox* box = addBox();
        box->setMaxLength(c.limit);
        box->setText(c.start);
        box->openKeyboard();
        for (const std::string& text : c.typed) entry().insertText(text);
        EXPECT_EQ(box->getText(), c.expected);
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
    entry().deleteBackward();
    entry().submit();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(entry().isActive());
    EXPECT_EQ(heard.text(), "on began changed:ab changed:ab你 changed:ab off ended return");
    EXPECT_EQ(below.text(), "") << "the tap on the box is its own";

    heard.entries.clear();
    tap({640, 360});
    tap({100, 100});
    EXPECT_EQ(heard.text(), "on began off ended");
    EXPECT_EQ(below.text(), "began ended") << "the tap elsewhere goes on to what lies there";
}

TEST_F(EditBoxTest, EntryMovesBetweenBoxesAndEndsWhenTheBoxLeaves) {
    EditBox* first = addBox();
    EditBox* second = EditBox::create(Size(100, 40));
    second->setDelegate(&delegate);
    second->openKeyboard();  // before it is on the stage, as a dialog does
    first->openKeyboard();
    EXPECT_EQ(entry().getActiveBox(), first);
    EXPECT_EQ(heard.text(), "on began ended began") << "the platform's entry stays on while it moves";

    heard.entries.clear();
    first->removeFromParent();
    EXPECT_FALSE(entry().isActive());
    EXPECT_EQ(heard.text(), "off ended");

    // A box that goes away unseen while it has entry takes entry with it.
    EditBox* lost = EditBox::create(Size(100, 40));
    lost->openKeyboard();
    step();
    EXPECT_FALSE(entry().isActive());
    entry().insertText("ignored");
}

}  // namespace

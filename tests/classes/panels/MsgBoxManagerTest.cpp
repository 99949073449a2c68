/*
 * Drives the rename dialog the way a user does, through the shared text entry and taps on its menu
 * items, and reads the outcome from three places: what the target received, what was logged, and
 * whether the dialog is still a child of the target. The Receiver is both target and parent, so a
 * child count of 0 means the dialog has closed. A test opens its box with openBox() before it
 * types or taps.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Panels/MsgBoxManager.h"
#include "stage/core/Scene.h"
#include "stage/input/EventDispatcher.h"
#include "stage/ui/Menu.h"
#include "stage/ui/MenuItemSprite.h"
#include "stage/ui/TextInput.h"
#include "tests/classes/panels/PanelTestSupport.h"
#include "tests/support/AppTestEnvironment.h"

namespace {

// What OK hands over, as the dialog's target sees it.
class Receiver : public stage::Node {
public:
    static Receiver* create() {
        auto* receiver = new Receiver();
        receiver->autorelease();
        return receiver;
    }
    void receive(stage::Node* box, void* text) {
        // Kept for comparing addresses only; the dialog may be gone by the time a test looks.
        boxes.push_back(box);
        // The untyped pointer is read as a C string and copied at once, so the test does not
        // depend on how long the dialog keeps its text.
        texts.emplace_back(static_cast<const char*>(text));
    }
    std::vector<stage::Node*> boxes;
    std::vector<std::string> texts;
};

class MsgBoxManagerTest : public AppTestEnvironment {
protected:
    void SetUp() override {
        AppTestEnvironment::SetUp();
        stage::Scene* scene = stage::Scene::create();
        receiver = Receiver::create();
        scene->addChild(receiver);
        manager().runWithScene(scene);
        step();
    }
    // The target and starting text are set before the content is built, and the frame stepped at
    // the end puts the finished box on the running stage.
    MsgBoxManager* openBox(const std::string& text) {
        MsgBoxManager* box = MsgBoxManager::create();
        box->setBoxInfo(receiver, &Receiver::receive, text, "Rename");
        box->initContentWithEditBox();
        receiver->addChild(box, 999);
        step();
        return box;
    }
    // Tag 0 is OK and tag 1 is Cancel. The result is null when the box has no menu or no such
    // item.
    static stage::MenuItemSprite* item(MsgBoxManager* box, int tag) {
        auto* menu = findDescendant<stage::Menu>(box);
        return menu ? dynamic_cast<stage::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    }
    // Formats an address with %p, to match the form in which the log lines name the edit box.
    static std::string pointerText(const void* pointer) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", pointer);
        return text;
    }
    static stage::TextInput& entry() { return stage::TextInput::getInstance(); }

    Receiver* receiver = nullptr;
};

TEST_F(MsgBoxManagerTest, TheBoxOpensWithTheStartingTextAndTakesTwentyCharacters) {
    MsgBoxManager* box = openBox("take 1");
    stage::EditBox* edit = box->getEditBox();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(entry().getActiveBox(), edit) << "typing goes to the box without a tap";
    EXPECT_EQ(edit->getText(), "take 1");
    EXPECT_TRUE(logs.contains("D/stage: editBox " + pointerText(edit) + " DidBegin !"));

    entry().insertText("abcdefghijklmnopqrstuvwxyz");
    // "take 1" already fills 6 of the 20 characters, so 14 of the 26 letters fit, a to n, and the
    // rest are dropped.
    EXPECT_EQ(box->getEditText(), "take 1abcdefghijklmn");
    EXPECT_TRUE(logs.contains("editBox " + pointerText(edit) + " TextChanged, text: take 1abcdefghijklmn "));
}

// The keyboard's Enter is the "done" key: it confirms as OK does; Escape gives up as
// Cancel does.
TEST_F(MsgBoxManagerTest, EnterConfirmsAsOkAndEscapeGivesUpAsCancel) {
    openBox("take 1");
    entry().insertText("x");
    entry().cancel();
    // Text typed before Escape is discarded: neither the target nor the log hears of it.
    EXPECT_TRUE(receiver->texts.empty());
    EXPECT_FALSE(logs.contains("changeName"));
    EXPECT_EQ(receiver->getChildrenCount(), 0u) << "Escape closed the dialog";

    // The address is turned into text while the edit box still exists, because submitting closes
    // the dialog and the log is searched afterwards.
    const std::string edit = pointerText(openBox("take 1")->getEditBox());
    entry().insertText("x");
    entry().submit();
    EXPECT_TRUE(logs.contains("editBox " + edit + " DidEnd !"));
    EXPECT_TRUE(logs.contains("editBox " + edit + " was returned !"));
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"take 1x"});
    EXPECT_TRUE(logs.contains("D/stage: changeName = take 1x"));
    EXPECT_EQ(receiver->getChildrenCount(), 0u) << "Enter closed the dialog";
    EXPECT_FALSE(entry().isActive());
}

TEST_F(MsgBoxManagerTest, OkHandsTheTypedTextToTheTargetOnceAndCloses) {
    MsgBoxManager* box = openBox("take 1");
    // Six deletions empty the field, one for each character of "take 1".
    for (int i = 0; i < 6; ++i) entry().deleteBackward();
    entry().insertText("abc");
    tapNode(item(box, 0));
    // Comparing whole vectors also proves that the target was called once and not twice.
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"abc"});
    EXPECT_EQ(receiver->boxes, std::vector<stage::Node*>{box});
    EXPECT_TRUE(logs.contains("D/stage: changeName = abc"));
    EXPECT_EQ(receiver->getChildrenCount(), 0u) << "the dialog is gone";
    EXPECT_FALSE(entry().isActive());
}

TEST_F(MsgBoxManagerTest, OkWithTheTextUntouchedPassesTheStartingText) {
    // No edit happens here, so the text has to come from setBoxInfo() and not from a change event.
    // Its two Chinese characters take three bytes each and must arrive intact.
    MsgBoxManager* box = openBox("录音 1");
    tapNode(item(box, 0));
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"录音 1"});
}

TEST_F(MsgBoxManagerTest, CancelCallsNothingAndCloses) {
    MsgBoxManager* box = openBox("take 1");
    entry().insertText("x");
    tapNode(item(box, 1));
    EXPECT_TRUE(receiver->texts.empty());
    EXPECT_FALSE(logs.contains("changeName"));
    EXPECT_EQ(receiver->getChildrenCount(), 0u);
}

TEST_F(MsgBoxManagerTest, TouchesOutsideTheCardReachNothingBeneath) {
    int heardBeneath = 0;
    stage::TouchOneByOneListener* beneath = stage::TouchOneByOneListener::create();
    // Counts the touch and claims it, so any touch that got past the dialog would be seen.
    beneath->onTouchBegan = [&heardBeneath](stage::Touch*) { return ++heardBeneath, true; };
    // Tied to the receiver, which lies beneath the dialog, its child.
    manager().getEventDispatcher().addListener(beneath, receiver);
    MsgBoxManager* box = openBox("take 1");
    for (stage::Vec2 at : {stage::Vec2(20, 20), stage::Vec2(1260, 700), stage::Vec2(640, 40)}) {
        manager().getEventDispatcher().touchDown(0, at);
        manager().getEventDispatcher().touchUp(0, at);
    }
    EXPECT_EQ(heardBeneath, 0);
    EXPECT_EQ(box->getParent(), receiver) << "a tap outside does not close the dialog";
    EXPECT_TRUE(receiver->texts.empty());
}

// The dialog calls only a member of the class it was given, whatever target is set later.
TEST_F(MsgBoxManagerTest, AnotherKindOfTargetIsNotCalled) {
    MsgBoxManager* box = openBox("take 1");
    stage::Node* stranger = stage::Node::create();
    // The member function given to openBox() belongs to Receiver, and a plain Node is not one.
    box->setTarget(stranger);
    tapNode(item(box, 0));
    EXPECT_TRUE(receiver->texts.empty());
    // The dialog closes on OK even though nobody was called.
    EXPECT_EQ(receiver->getChildrenCount(), 0u);
}

}  // namespace

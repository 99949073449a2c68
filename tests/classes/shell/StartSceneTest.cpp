/*
 * Drives the start menu: its layout, its buttons, the back key and the ad it asks for. openMenu()
 * goes through GameManager as a play screen does, waits for the change of scene, then clears the
 * recorded host calls and sounds, so that a test counts only what it causes itself. Results are
 * read from the preference store, the global curIndex, the recorded sounds and the scene that runs
 * afterwards.
 */
#include <algorithm>

#include "Classes/Common/GameManager.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Shell/GameScene.h"
#include "Classes/Shell/StartScene.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/Sprite.h"
#include "tests/classes/shell/ShellTestSupport.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestJvm.h"

namespace {

class StartSceneTest : public AppTestEnvironment {
protected:
    void SetUp() override {
        AppTestEnvironment::SetUp();
        UserData::getInstance()->isHaveSaveFile();
    }
    // The start menu as a play screen's back button reaches it.
    void openMenu() {
        GameManager::getInstance()->changeScene(SceneStyle::Start);
        // Half a second for the change of scene, and one frame more so that the menu is surely the
        // running screen.
        stepSeconds(0.5 + double(kFrame));
        ASSERT_NE(dynamic_cast<StartScene*>(runningScreen()), nullptr);
        TestJvm::takeCalls();
        sounds.clear();
    }
    // -1 is no layout's index, so a value that was never stored cannot pass for a real one.
    static int storedIndex() { return stage::PreferenceStore::getInstance().getInt("curIndex", -1); }
    // The click draws one of 21 notes, w_21 to w_41, so a test can ask only whether the name is
    // among them.
    static bool isClickNote(const std::string& name) {
        const std::vector<std::string> notes = clickNoteNames();
        return std::find(notes.begin(), notes.end(), name) != notes.end();
    }
};

TEST_F(StartSceneTest, TheBackgroundLiesUnderTheLayoutFilledToTheScreen) {
    openMenu();
    stage::Node* menu = runningScreen();
    // Has to hold before the children are taken by position below: background first, layout
    // second, which puts the layout on top.
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    auto* background = dynamic_cast<stage::Sprite*>(menu->getChildren()[0].get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getAnchorPoint(), stage::Vec2(0, 0));
    EXPECT_EQ(background->getPosition(), stage::Vec2(0, 0));
    stage::Node* root = menu->getChildByTag(111);
    ASSERT_EQ(menu->getChildren()[1].get(), root);
    EXPECT_EQ(root->getContentSize(), stage::Size(1280, 720));
}

TEST_F(StartSceneTest, ReleasingAButtonStoresItsLayoutAndOpensItsScreen) {
    struct Case {
        const char* button;
        int index;
        const char* screen;
    };
    // Two buttons lead to each layout, and both have to store the same index.
    const Case cases[] = {
        {"Button_1", 0, "PkLayer"},     {"Button_8", 0, "PkLayer"},     {"Button_2", 1, "SingleLayer"},
        {"Button_9", 1, "SingleLayer"}, {"Button_3", 2, "DoubleLayer"}, {"Button_10", 2, "DoubleLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openMenu();
        // Another layout first, so a button that stores nothing would show.
        UserData::getInstance()->setCurIndex(c.index == 1 ? 2 : 1);
        tapNode(findByPath({c.button}));
        // Read before the wait below: the layout is stored when the button is released, not when
        // the new scene appears.
        EXPECT_EQ(storedIndex(), c.index);
        EXPECT_EQ(curIndex, c.index);
        // openMenu() cleared the sounds, so this one effect belongs to the tap of this round.
        ASSERT_EQ(sounds.getEffects().size(), 1u);
        EXPECT_TRUE(isClickNote(sounds.getEffects()[0].name)) << sounds.getEffects()[0].name;
        stepSeconds(0.3 + double(kFrame));
        EXPECT_NE(manager().getRunningScene()->getChildByName(c.screen), nullptr);
    }
}

TEST_F(StartSceneTest, SlidingOffAButtonChangesNothing) {
    openMenu();
    stage::Node* button = findByPath({"Button_9"});
    ASSERT_NE(button, nullptr);
    // The button's own centre, turned into the world coordinates that touches use.
    const stage::Vec2 centre =
        button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
    const int before = storedIndex();
    stage::EventDispatcher& dispatcher = manager().getEventDispatcher();
    dispatcher.touchDown(0, centre);
    dispatcher.touchMove(0, centre + stage::Vec2(0, 400));
    // The finger goes up 400 units away from where it went down, so the release does not count as
    // a click.
    dispatcher.touchUp(0, centre + stage::Vec2(0, 400));
    // Well beyond the 0.3 seconds a change to a play screen takes, so one that started wrongly
    // would have finished.
    stepSeconds(1.0);
    EXPECT_NE(dynamic_cast<StartScene*>(runningScreen()), nullptr);
    EXPECT_EQ(storedIndex(), before);
    EXPECT_TRUE(sounds.getEffects().empty());
}

TEST_F(StartSceneTest, TheBackKeyReturnsToTheStoredLayoutWithoutASound) {
    for (int code : {stage::KeyCode::Back, 7, 10}) {
        SCOPED_TRACE(code);
        openMenu();
        UserData::getInstance()->setCurIndex(2);
        // Store and global disagree here: DoubleLayer for the stored 2, PkLayer for the global 0.
        // The screen that opens shows which of them the back key follows.
        curIndex = 0;
        clickKey(code);
        stepSeconds(0.3 + double(kFrame));
        EXPECT_NE(manager().getRunningScene()->getChildByName("DoubleLayer"), nullptr);
        EXPECT_TRUE(sounds.getEffects().empty());
    }
    openMenu();
    clickKey(stage::KeyCode::Enter);
    stepSeconds(1.0);
    EXPECT_NE(dynamic_cast<StartScene*>(runningScreen()), nullptr);
}

TEST_F(StartSceneTest, EveryVisitAsksForOneInterstitial) {
    // Two rounds show that the ad is asked for on each visit, not just once in a run.
    for (int visit = 0; visit < 2; ++visit) {
        // openMenu() is not used because it would throw away the very calls counted here.
        GameManager::getInstance()->changeScene(SceneStyle::Start);
        stepSeconds(1.0);
        std::vector<std::string> calls = TestJvm::takeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitialGame()"), 1);
        GameManager::getInstance()->changeScene(SceneStyle::Game);
        stepSeconds(1.0);
        calls = TestJvm::takeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitialGame()"), 0);
    }
}

}  // namespace

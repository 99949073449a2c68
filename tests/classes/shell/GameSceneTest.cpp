/*
 * Checks which play screen a GameScene builds from the stored layout index, and when the back key
 * is passed on to the host. runGameScene() stores an index, runs a new scene for one frame and
 * throws away the host calls made so far; backClicks() then counts what later key clicks caused.
 * The global curIndex is shared with the code under test, and some tests set it to a misleading
 * value on purpose.
 */
#include <algorithm>

#include "Classes/Settings/UserData.h"
#include "Classes/Shell/GameScene.h"
#include "stage/core/Node.h"
#include "stage/input/KeyCode.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestJvm.h"

namespace {

class GameSceneTest : public AppTestEnvironment {
protected:
    void SetUp() override {
        AppTestEnvironment::SetUp();
        // The result is dropped: the call is made for its effect, before a test stores an index of
        // its own.
        UserData::getInstance()->isHaveSaveFile();
    }
    GameScene* runGameScene(int storedIndex) {
        UserData::getInstance()->setCurIndex(storedIndex);
        GameScene* scene = GameScene::createScene();
        manager().runWithScene(scene);
        step();
        TestJvm::takeCalls();
        return scene;
    }
    // Taking the calls empties the list, so each count covers only the time since the last take.
    static int backClicks() {
        const std::vector<std::string> calls = TestJvm::takeCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "KeyBackClick()"));
    }
};

TEST_F(GameSceneTest, TheStoredLayoutPicksTheScreenWhateverCameBefore) {
    struct Case {
        int stored;
        int before;
        int index;
        const char* screen;
    };
    // A stored index no screen has reads as the first run's single screen.
    const Case cases[] = {
        {2, 0, 2, "DoubleLayer"}, {2, 1, 2, "DoubleLayer"}, {2, 2, 2, "DoubleLayer"},  {0, 1, 0, "PkLayer"},
        {1, 2, 1, "SingleLayer"}, {7, 0, 1, "SingleLayer"}, {-7, 2, 1, "SingleLayer"},
    };
    for (const Case& c : cases) {
        // Stored index and earlier index in one number: {2, 1} is traced as 21, {-7, 2} as -68.
        SCOPED_TRACE(c.stored * 10 + c.before);
        // Set to a different layout in most cases, so a scene that trusted the global instead of
        // the store would show the wrong screen.
        curIndex = c.before;
        GameScene* scene = runGameScene(c.stored);
        EXPECT_EQ(curIndex, c.index);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        EXPECT_EQ(scene->getChildren()[0]->getName(), c.screen);
    }
}

TEST_F(GameSceneTest, TheBackKeyReachesTheHostOnlyWithNoPanelOpen) {
    GameScene* scene = runGameScene(1);
    for (int code : {stage::KeyCode::Back, 7, 10}) {
        clickKey(code);
        EXPECT_EQ(backClicks(), 1) << code;
    }
    clickKey(stage::KeyCode::Enter);
    EXPECT_EQ(backClicks(), 0);

    stage::Node* panel = stage::Node::create();
    panel->setName("haveWindows");
    // The panel is recognised by its name among the current screen's children, so it is added to
    // that screen and not to the scene.
    scene->getChildByName("SingleLayer")->addChild(panel, 999);
    clickKey(stage::KeyCode::Back);
    EXPECT_EQ(backClicks(), 0);
    panel->removeFromParent();
    clickKey(stage::KeyCode::Back);
    EXPECT_EQ(backClicks(), 1);
}

TEST_F(GameSceneTest, TheBackKeyLooksOnlyAtTheScreenOfTheCurrentIndex) {
    runGameScene(2);
    // The start menu rewrote the index while this scene is still up (its fade out).
    curIndex = 1;
    clickKey(stage::KeyCode::Back);
    // Index 1 means SingleLayer, but this scene holds DoubleLayer, so no screen is found and the
    // host hears nothing.
    EXPECT_EQ(backClicks(), 0);
    runGameScene(99999);
    clickKey(stage::KeyCode::Back);
    EXPECT_EQ(backClicks(), 1) << "the stored index no screen has gave the single screen";
}

}  // namespace

/*
 * Checks scene changes, click sounds and random draws by what they leave behind: the running
 * scene, the recorded effects and the values drawn. The GameManager tests start from a plain scene
 * that is already running, so any change away from it shows. The ZP_Random tests need no scene;
 * they combine large samples with reseeding of the C library's generator.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "Classes/Common/GameManager.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Shell/GameScene.h"
#include "Classes/Shell/StartScene.h"
#include "Classes/ZP/ZP_Random.h"
#include "stage/core/Layer.h"
#include "stage/platform/SoundPlayer.h"
#include "tests/classes/shell/ShellTestSupport.h"
#include "tests/support/AppTestEnvironment.h"

namespace {

class GameManagerTest : public AppTestEnvironment {
protected:
    void SetUp() override {
        AppTestEnvironment::SetUp();
        UserData::getInstance()->isHaveSaveFile();
        scene = stage::Scene::create();
        scene->addChild(stage::Layer::create());
        manager().runWithScene(scene);
        // Lets the scene start running before a test asks for a change.
        step();
    }
    stage::Scene* scene = nullptr;
};

TEST_F(GameManagerTest, OnlyTheStartAndGameStylesChangeTheScene) {
    // Values other than the Start and Game styles, a negative one included, must leave the first
    // scene running, even after a second in which a late fade would have shown.
    for (int style : {0, 2, 4, -1}) {
        SCOPED_TRACE(style);
        GameManager::getInstance()->changeScene(static_cast<SceneStyle>(style));
        EXPECT_FALSE(manager().isInTransition());
        stepSeconds(1.0);
        EXPECT_EQ(manager().getRunningScene(), scene);
    }
}

TEST_F(GameManagerTest, EachStyleFadesToItsSceneOverItsOwnTime) {
    struct Case {
        SceneStyle style;
        double fade;
        bool startMenu;
    };
    for (const Case& c : {Case{SceneStyle::Start, 0.5, true}, Case{SceneStyle::Game, 0.3, false}}) {
        SCOPED_TRACE(c.fade);
        GameManager::getInstance()->changeScene(c.style);
        // The fade is checked from both sides: still going two frames before its time, over one
        // millisecond after it. A fade of the wrong length fails one of the two.
        stepSeconds(double(c.fade) - 2 * double(kFrame));
        EXPECT_TRUE(manager().isInTransition());
        stepSeconds(2 * double(kFrame) + 0.001);
        EXPECT_FALSE(manager().isInTransition());
        stage::Scene* running = manager().getRunningScene();
        EXPECT_EQ(dynamic_cast<StartScene*>(runningScreen()) != nullptr, c.startMenu);
        // The game scene is itself the running scene, while the start menu is looked up through
        // runningScreen().
        EXPECT_EQ(dynamic_cast<GameScene*>(running) != nullptr, !c.startMenu);
    }
}

TEST_F(GameManagerTest, TheNoteClickPlaysEveryNoteFromG3ToF6AndNoOther) {
    stage::SoundPlayer::getInstance().setEffectsVolume(0.25f);
    // Notes are drawn at random, so many clicks are needed before all of them can be expected to
    // turn up.
    for (int i = 0; i < 2000; ++i) GameManager::getInstance()->playBtnEffect();

    std::set<std::string> played;
    for (const RecordingSoundPlayer::Effect& effect : sounds.getEffects()) {
        played.insert(effect.name);
        // The effect's own name is put into the expected value, so this compares only the volume
        // and the other settings; the set below checks the names.
        EXPECT_EQ(effect, (RecordingSoundPlayer::Effect{effect.name, 0.25f, false, 1.0f, 0.0f, 1.0f}));
    }
    const std::vector<std::string> expected = clickNoteNames();
    // Set equality fails for a missing note as well as for a stray one.
    EXPECT_EQ(played, std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(stage::SoundPlayer::getInstance().getEffectsVolume(), 0.25f);
}

TEST_F(GameManagerTest, ThePlainClickPlaysTheButtonSound) {
    stage::SoundPlayer::getInstance().setEffectsVolume(0.5f);
    GameManager::getInstance()->playBtnEffect2();
    EXPECT_EQ(sounds.getEffects(),
              (std::vector<RecordingSoundPlayer::Effect>{{"buttonEff.mp3", 0.5f, false, 1.0f, 0.0f, 1.0f}}));
}

TEST(ZP_RandomTest, DrawsWithinBoundsAndFollowsTheCLibrarySeed) {
    ZP_Random* random = ZP_Random::getInstance();
    ASSERT_NE(random, nullptr);
    struct Case {
        int lo, hi;
    };
    for (const Case& c : {Case{20, 40}, Case{0, 0}, Case{-3, 3}, Case{5, 6}}) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(random->random(c.lo, c.hi));
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        // Both bounds are included: -3 to 3 must give 7 different values, and 0 to 0 just one. For
        // the widest case, 21 values, the chance that 500 draws miss a given one is (20/21)^500,
        // about 10^-11.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1));
    }
    // No state of its own: the same lrand48 sequence gives the same draws.
    auto draws = [random] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) values.push_back(random->random(0, 1000));
        return values;
    };
    srand48(7);
    const std::vector<int> first = draws();
    srand48(7);
    EXPECT_EQ(draws(), first);
}

TEST(ZP_RandomTest, RealDrawsSpreadOverTheirRangeAndFollowTheCLibrarySeed) {
    ZP_Random* random = ZP_Random::getInstance();
    struct Case {
        double lo, hi;
    };
    for (const Case& c : {Case{0.0, 1.0}, Case{-2.5, 7.5}, Case{100.0, 100.5}}) {
        std::vector<double> values;
        for (int i = 0; i < 500; ++i) values.push_back(random->random(c.lo, c.hi));
        const auto [least, most] = std::minmax_element(values.begin(), values.end());
        const double width = c.hi - c.lo;
        EXPECT_GE(*least, c.lo);
        // Unlike whole-number draws, real ones stay below the upper bound.
        EXPECT_LT(*most, c.hi);
        // Uniform: 500 draws come within a tenth of both ends and fill both halves alike.
        EXPECT_LT(*least, c.lo + width / 10);
        EXPECT_GT(*most, c.hi - width / 10);
        const auto low = std::count_if(values.begin(), values.end(), [&](double v) { return v < c.lo + width / 2; });
        // For -2.5 to 7.5 the middle is 2.5, and about 250 of 500 draws should fall below it. The
        // standard deviation is about 11, so a margin of 60 does not fail by chance.
        EXPECT_NEAR(static_cast<double>(low), 250.0, 60.0);
    }
    srand48(11);
    const double first = random->random(0.0, 1.0);
    // The same seed has to be set again, as the first draw moved the sequence on.
    srand48(11);
    EXPECT_EQ(random->random(0.0, 1.0), first);
}

}  // namespace

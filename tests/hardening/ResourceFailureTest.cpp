// The app with part of its content missing, and no host: it still loads, builds its
// screens from what is there, says what is missing and takes any input. Without a JVM
// this also runs under the sanitizers, where a null or freed pointer used anywhere
// fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/hardening/AppLaunch.h"
#include "tests/hardening/Monkey.h"
#include "tests/hardening/OffscreenAppTest.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMonkeyEvents = 2000;
// By layout index.
constexpr const char* kScreens[] = {"PkLayer", "SingleLayer", "DoubleLayer"};

class ResourceFailureTest : public OffscreenAppTest {
protected:
    void SetUp() override {
        OffscreenAppTest::SetUp();
        stage::SoundPlayer::setInstance(&sounds);
    }
    void TearDown() override {
        OffscreenAppTest::TearDown();
        stage::SoundPlayer::setInstance(nullptr);
    }

    // The app started on its content, linked file by file, less the files `missing` picks.
    void launchWithout(const std::function<bool(const fs::path&)>& missing) {
        const fs::path source = fs::path(std::getenv("GLISSANDO_SOURCE_DIR")) / "Resources";
        const fs::path root = scratch / "Resources";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            const fs::path target = root / fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(target);
            else if (!missing(entry.path()))
                fs::create_symlink(entry.path(), target);
        }
        launchApp(nullptr, root.string());
        ASSERT_TRUE(runUntilLoaded()) << "the loading scene never moved on";
    }

    static stage::Node* screen() {
        stage::Scene* scene = stage::SceneManager::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }

    // A sound player of this test's own: the process-wide one may have the samples cached.
    stage::MixerSoundPlayer sounds;
    stage::LogCapture logs{true};
};

// A sheet picture missing, on each of the three play screens.
class MissingSheetTest : public ResourceFailureTest,
                         public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(MissingSheetTest, TheAppLoadsBuildsItsScreensWithoutItAndTakesAnyInput) {
    const std::string sheet = std::get<0>(GetParam());
    const int layout = std::get<1>(GetParam());
    UserData::getInstance()->isHaveSaveFile();
    UserData::getInstance()->setCurIndex(layout);
    launchWithout([&sheet](const fs::path& file) { return file.filename() == sheet + ".png"; });
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getName(), kScreens[layout]);
    EXPECT_TRUE(logs.contains("no picture for " + sheet + ".plist"));

    Monkey monkey(Monkey::seedFromEnvironment(5), view.get());
    monkey.setPreferenceFile(scratch / "preferences.xml");
    monkey.run(kMonkeyEvents);
    EXPECT_FALSE(monkey.hasFailed());
}

INSTANTIATE_TEST_SUITE_P(EachSheet, MissingSheetTest,
                         ::testing::Combine(::testing::Values<std::string>("gameLayer", "pianoKey", "starLayer"),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& param) {
                             return std::get<0>(param.param) + "On" + kScreens[std::get<1>(param.param)];
                         });

TEST_F(ResourceFailureTest, KeysWhoseSamplesAreMissingStillPressAndNameTheSample) {
    launchWithout([](const fs::path& file) { return file.parent_path().filename() == "sounds"; });
    auto* keyboard = dynamic_cast<PianoKeyLayer*>(screen()->getChildByName("keyLayer1"));
    ASSERT_NE(keyboard, nullptr);
    stage::EventDispatcher& dispatcher = stage::SceneManager::getInstance().getEventDispatcher();

    // One finger down, then gliding over the next keys to the right.
    dispatcher.touchDown(0, {500, 100});
    for (float x = 500; x <= 900; x += 40) {
        dispatcher.touchMove(0, {x, 100});
        const auto& pressed = keyboard->getPressedKeys();
        ASSERT_EQ(pressed.size(), 1u) << "at x " << x;
        EXPECT_TRUE(pressed.front()->isSelected());
        EXPECT_TRUE(logs.contains(std::string("Sound file not found: ") + pressed.front()->getSound()));
    }
    dispatcher.touchUp(0, {900, 100});
    for (const auto& key : keyboard->getKeys()) EXPECT_FALSE(key->isSelected()) << key->getTag();
}

}  // namespace

// The monkey on the app with no JVM at all, the way the program runs when the host
// cannot start: every host call reads as missing. Without a JVM in the process this
// one also runs under the address and undefined-behaviour sanitizers, which turn a
// use of freed memory anywhere in the run into a failure. Sounds go through the real
// mixer on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "stage/core/SceneManager.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/hardening/AppLaunch.h"
#include "tests/hardening/Monkey.h"
#include "tests/hardening/ScratchFolder.h"

namespace {

constexpr uint64_t kSeed = 77;
constexpr int kEvents = 10000;

int eventCount() {
    const char* text = std::getenv("GLISSANDO_MONKEY_EVENTS");
    return text && *text ? std::atoi(text) : kEvents;
}

class HostlessMonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(stage::JniHelper::getInstance().getJavaVM(), nullptr);
        ASSERT_FALSE(scratch.getPath().empty());
        stage::SceneManager& manager = stage::SceneManager::getInstance();
        manager.reset();
        view = stage::OffscreenView::create(1280, 720);
        ASSERT_NE(view, nullptr);
        manager.setView(view.get());
        stage::SpriteFrameCache::getInstance().removeAll();
        stage::TextureCache::getInstance().removeAll();
        stage::PreferenceStore::getInstance().setFilePath(scratch.file("preferences.xml"));
        launchApp(nullptr, std::string(std::getenv("GLISSANDO_SOURCE_DIR")) + "/Resources");
        ASSERT_TRUE(runUntilLoaded());
    }
    void TearDown() override {
        stage::TextureCache::getInstance().waitForAsyncLoads();
        stage::SceneManager::getInstance().reset();
        stage::PreferenceStore::getInstance().setFilePath("");
    }

    ScratchFolder scratch{"glissando-monkey"};
    stage::LogCapture logs{true};
    std::unique_ptr<stage::OffscreenView> view;
};

TEST_F(HostlessMonkeyTest, RandomEventsWithoutAHostBreakNothing) {
    Monkey monkey(Monkey::seedFromEnvironment(kSeed), view.get());
    monkey.setPreferenceFile(scratch.file("preferences.xml"));
    monkey.run(eventCount());
    ASSERT_FALSE(monkey.hasFailed());
    EXPECT_GE(monkey.getScreensSeen().size(), 4u);
    EXPECT_GT(monkey.getReturnsChecked(), 0);
}

}  // namespace

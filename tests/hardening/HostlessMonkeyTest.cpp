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
#include "tests/hardening/OffscreenAppTest.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr uint64_t kSeed = 77;
constexpr int kEvents = 10000;

int eventCount() {
    const char* text = std::getenv("GLISSANDO_MONKEY_EVENTS");
    return text && *text ? std::atoi(text) : kEvents;
}

class HostlessMonkeyTest : public OffscreenAppTest {
protected:
    void SetUp() override {
        ASSERT_EQ(stage::JniHelper::getInstance().getJavaVM(), nullptr);
        OffscreenAppTest::SetUp();
        if (HasFatalFailure()) return;
        launchApp(nullptr, std::string(std::getenv("GLISSANDO_SOURCE_DIR")) + "/Resources");
        ASSERT_TRUE(runUntilLoaded());
    }

    stage::LogCapture logs{true};
};

TEST_F(HostlessMonkeyTest, RandomEventsWithoutAHostBreakNothing) {
    Monkey monkey(Monkey::seedFromEnvironment(kSeed), view.get());
    monkey.setPreferenceFile(scratch / "preferences.xml");
    monkey.run(eventCount());
    ASSERT_FALSE(monkey.hasFailed());
    EXPECT_GE(monkey.getScreensSeen().size(), 4u);
    EXPECT_GT(monkey.getReturnsChecked(), 0);
}

}  // namespace

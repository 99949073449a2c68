// The real app with the JVM test host, played by the monkey for fifty thousand events.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <typeinfo>

#include "Classes/Panels/RecordLayer.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Shell/StartScene.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/jni/JniHelper.h"
#include "tests/hardening/AppLaunch.h"
#include "tests/hardening/Monkey.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJvm.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 20240611;
constexpr int kEvents = 50000;

int eventCount() {
    const char* text = std::getenv("GLISSANDO_MONKEY_EVENTS");
    return text && *text ? std::atoi(text) : kEvents;
}

class MonkeyTest : public AppTestEnvironment {
protected:
    MonkeyTest() : AppTestEnvironment(Start::AsLaunched) {}

    void SetUp() override {
        AppTestEnvironment::SetUp();
        ASSERT_FALSE(scratch.getPath().empty());
        fs::create_directories(recordings());
        for (int i = 0; i < 3; ++i) addRecording();
        TestJvm::setSavePath(recordings() + "/");
        stage::PreferenceStore::getInstance().setFilePath(preferences());
        launchApp(stage::JniHelper::getInstance().getEnv(),
                  std::string(std::getenv("GLISSANDO_SOURCE_DIR")) + "/Resources");
        ASSERT_TRUE(runUntilLoaded());
    }

    std::string recordings() const { return scratch / "recordings"; }
    std::string preferences() const { return scratch / "preferences.xml"; }

    // The list only reads names; renames and deletes use them up, so the host brings more.
    void addRecording() {
        std::ofstream(recordings() + "/take " + std::to_string(++made) + ".mp3") << "not decoded by the list";
    }

    // What the host changes on its own: the gift count, and new recordings.
    void hostEvent(Dice& dice) {
        TestJvm::takeCalls();
        if (dice.chance(0.5)) return TestJvm::setGiftNum(dice.below(3));
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(recordings())) files += entry.is_regular_file();
        if (files < 4) addRecording();
    }

    TempFolder scratch = TempFolder::inMemory();
    int made = 0;
};

TEST_F(MonkeyTest, FiftyThousandRandomEventsOverEveryScreenAndPanelBreakNothing) {
    Monkey monkey(Monkey::seedFromEnvironment(kSeed), &getView());
    monkey.setPreferenceFile(preferences());
    monkey.setHostEvent([this](Dice& dice) { hostEvent(dice); });
    monkey.run(eventCount());
    ASSERT_FALSE(monkey.hasFailed());

    for (const auto& [kind, count] : monkey.getKindCounts()) std::cout << "  " << kind << ": " << count << "\n";
    std::cout << "  returns to a screen compared: " << monkey.getReturnsChecked() << "\n";
    // A run that stopped reaching part of the app would prove nothing about it.
    for (const std::string screen : {"SingleLayer", "DoubleLayer", "PkLayer", typeid(StartScene).name()})
        EXPECT_TRUE(monkey.getScreensSeen().count(screen)) << screen << " never shown";
    for (const std::string panel : {typeid(SettingLayer).name(), typeid(RecordLayer).name()})
        EXPECT_TRUE(monkey.getPanelsSeen().count(panel)) << panel << " never opened";
    EXPECT_GT(monkey.getReturnsChecked(), 0);
}

}  // namespace

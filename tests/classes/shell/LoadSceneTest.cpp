#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Classes/Shell/GameScene.h"
#include "Classes/Shell/LoadScene.h"
#include "stage/core/RefPtr.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/FrameListParser.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/classes/shell/ShellTestSupport.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestJvm.h"

namespace {

class LoadSceneTest : public AppTestEnvironment {
protected:
    // The frames looked up below have to be put in the cache by the loading scene itself, or the
    // checks would prove nothing about it.
    LoadSceneTest() : AppTestEnvironment(Start::WithoutSheets) {}

    LoadScene* startLoading() {
        manager().runWithScene(LoadScene::createScene());
        step();
        return dynamic_cast<LoadScene*>(runningScreen());
    }
    // Every frame of the sheet's list is in the cache, cut from `texture`.
    static void expectFramesOf(const std::string& base, stage::Texture* texture) {
        SCOPED_TRACE(base);
        const std::optional<std::string> bytes = stage::FileLocator::getInstance().readFile(base + ".plist");
        ASSERT_TRUE(bytes);
        const auto list = stage::FrameListParser::parse(bytes->data(), bytes->size());
        ASSERT_FALSE(list.frames.empty());
        for (const auto& frame : list.frames) {
            stage::SpriteFrame* cached = stage::SpriteFrameCache::getInstance().getSpriteFrameByName(frame.name);
            ASSERT_NE(cached, nullptr) << frame.name;
            EXPECT_EQ(cached->getTexture(), texture) << frame.name;
        }
    }
    static stage::Texture* sheetTexture(size_t index) {
        return stage::TextureCache::getInstance().getTexture(sheetNames()[index] + ".png");
    }
};

TEST_F(LoadSceneTest, ShowsThePictureCentredAndWritesTheFirstRunDefaults) {
    // Without this, a file left from earlier would satisfy the check after loading.
    ASSERT_FALSE(std::filesystem::exists(getPreferencePath()));
    LoadScene* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    stage::PreferenceStore::getInstance().flush();  // the writer thread's save is on the disk
    EXPECT_TRUE(std::filesystem::exists(getPreferencePath()));
    auto* picture = findDescendant<stage::Sprite>(loading);
    ASSERT_NE(picture, nullptr);
    // Half of the 1280 by 720 screen; together with the middle anchor below, it puts the picture's
    // centre on the screen's centre.
    EXPECT_EQ(picture->getPosition(), stage::Vec2(640, 360));
    EXPECT_EQ(picture->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
}

TEST_F(LoadSceneTest, SheetsArrivingOutOfOrderKeepTheirOwnFrames) {
    LoadScene* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    // The real requests are in flight too; let them land first so only ours decide.
    stage::TextureCache::getInstance().waitForAsyncLoads();
    stage::SpriteFrameCache::getInstance().removeAll();
    for (int index : {2, 0, 1}) loading->preloadPlistCallBack(sheetTexture(static_cast<size_t>(index)), index);
    for (size_t index : {0u, 1u, 2u}) expectFramesOf(sheetNames()[index], sheetTexture(index));
}

TEST_F(LoadSceneTest, TheBackgroundLoaderPairsEverySheetWithItsPicture) {
    startLoading();
    stage::TextureCache::getInstance().waitForAsyncLoads();
    step();
    for (size_t index : {0u, 1u, 2u}) expectFramesOf(sheetNames()[index], sheetTexture(index));
}

TEST_F(LoadSceneTest, TwoSecondsAfterTheLastSheetTheEnterAdThenTheGameScene) {
    startLoading();
    stage::TextureCache::getInstance().waitForAsyncLoads();
    step();  // the completions run: the last sheet has arrived
    // The pause counts from that frame; allow one frame either way.
    stepSeconds(2.0 - 2 * double(kFrame));
    EXPECT_TRUE(TestJvm::takeCalls().empty());
    EXPECT_FALSE(manager().isInTransition());

    step(2);
    // The game scene is made right after the call: its screen's host calls follow it.
    const std::vector<std::string> calls = TestJvm::takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "showEnterAd()");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showEnterAd()"), 1);
    EXPECT_TRUE(manager().isInTransition());

    stepSeconds(0.3);
    EXPECT_NE(dynamic_cast<GameScene*>(manager().getRunningScene()), nullptr);
    EXPECT_NE(manager().getRunningScene()->getChildByName("SingleLayer"), nullptr);
    for (const std::string& call : TestJvm::takeCalls()) EXPECT_NE(call, "showEnterAd()");
}

// The start screen's background, loaded here too, does not hold the pause up: once the
// three sheets are counted, the next frame starts it.
TEST_F(LoadSceneTest, ThePauseWaitsForTheThreeSheetsOnly) {
    stage::RefPtr<LoadScene> loading(LoadScene::create());
    ASSERT_TRUE(loading);
    for (int index : {0, 1, 2}) loading->preloadPlistCallBack(nullptr, index);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(loading.get());
    manager().runWithScene(scene);
    step();  // before the action that sends the requests, so nothing else has arrived
    EXPECT_FALSE(manager().getScheduler().isUpdateScheduled(loading.get()));
}

TEST_F(LoadSceneTest, ASheetWhosePictureCannotBeLoadedStillCounts) {
    // The app's content with one sheet picture missing.
    namespace fs = std::filesystem;
    const fs::path source = fs::path(std::getenv("GLISSANDO_SOURCE_DIR")) / "Resources";
    const fs::path root = fs::path(getPreferencePath()).parent_path() / "Resources";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = root / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().filename() != "pianoKey.png")
            fs::create_symlink(entry.path(), target);
    }
    stage::FileLocator::getInstance().setDefaultRoot(root.string());

    startLoading();
    stage::TextureCache::getInstance().waitForAsyncLoads();
    step();
    EXPECT_TRUE(logs.contains("pianoKey.plist"));
    EXPECT_EQ(stage::SpriteFrameCache::getInstance().getSpriteFrameByName("dou_key_b.png"), nullptr);
    expectFramesOf("gameLayer", sheetTexture(0));
    stepSeconds(2.0 + double(kFrame));
    const std::vector<std::string> calls = TestJvm::takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "showEnterAd()");
}

}  // namespace

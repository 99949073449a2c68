/*
 * Launches the whole app inside a test and checks the state it reaches: screen and folder set-up,
 * the first play screen, and how the frame loop stops and resumes. Each test begins with launch(),
 * which makes the app and finishes its launch; reachPlayScreen() then steps past the loading
 * scene. App, folders and preferences are reached through singletons, so these calls have to come
 * in that order.
 */
#include <cstdlib>

#include "Classes/Shell/AppInit.h"
#include "Classes/Shell/AppShell.h"
#include "Classes/Shell/GameScene.h"
#include "Classes/Shell/LoadScene.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/Application.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/render/TextureCache.h"
#include "tests/classes/shell/ShellTestSupport.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestJvm.h"

namespace {

// The app started as the launcher starts it: only the default root is set beforehand.
class AppShellTest : public AppTestEnvironment {
protected:
    AppShellTest() : AppTestEnvironment(Start::AsLaunched) {}

    // An ASSERT that fails here leaves only this helper; the test that called it still runs on.
    void launch() {
        // GLISSANDO_SOURCE_DIR has to be set, as a std::string cannot be built from the null
        // pointer getenv returns otherwise.
        const std::string resources = std::string(std::getenv("GLISSANDO_SOURCE_DIR")) + "/Resources";
        stage::FileLocator::getInstance().setDefaultRoot(resources);
        glissandoAppInit(stage::JniHelper::getInstance().getEnv());
        stage::Application* app = stage::Application::getInstance();
        ASSERT_NE(dynamic_cast<AppShell*>(app), nullptr);
        app->initSurfaceAttributes();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    // Through the loading scene to the first play screen.
    void reachPlayScreen() {
        step();
        // The loading scene's pause starts only when its sheets have arrived, so they are waited
        // for before time is stepped.
        stage::TextureCache::getInstance().waitForAsyncLoads();
        // Two seconds of pause, 0.3 for the change of scene, and two frames of slack.
        stepSeconds(2.0 + 0.3 + 2 * double(kFrame));
    }
};

TEST_F(AppShellTest, StartUpFixesTheScreenTheFoldersAndRunsTheLoadingScene) {
    launch();
    EXPECT_EQ(logs.count("D/main: "), 1u);
    const stage::SceneManager& sm = manager();
    EXPECT_EQ(sm.getVisibleSize(), stage::Size(1280, 720));
    EXPECT_EQ(getView().getDesignResolution(), stage::Size(1280, 720));
    EXPECT_EQ(sm.getAnimationInterval(), 0.016666668f);
    EXPECT_FALSE(sm.isDisplayStats());
    const stage::SurfaceAttributes& surface = stage::View::getSurfaceAttributes();
    EXPECT_EQ(
        (std::vector<int>{surface.red, surface.green, surface.blue, surface.alpha, surface.depth, surface.stencil}),
        (std::vector<int>{8, 8, 8, 8, 24, 8}));

    stage::FileLocator& locator = stage::FileLocator::getInstance();
    const std::string root = locator.getDefaultRoot();
    EXPECT_EQ(locator.getSearchPaths(), (std::vector<std::string>{root, root + "/res"}));
    EXPECT_EQ(locator.getResolutionFolders(), resolutionFolders());

    step();
    EXPECT_NE(dynamic_cast<LoadScene*>(runningScreen()), nullptr);
}

TEST_F(AppShellTest, FirstRunOpensTheSingleScreenCentredWithoutTheStartMenu) {
    launch();
    reachPlayScreen();
    stage::Node* screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getName(), "SingleLayer");
    auto* keyboard = findDescendant<PianoKeyLayer>(screen);
    ASSERT_NE(keyboard, nullptr);
    // Half of what does not fit hangs over on either side: (6968 - 1280) / 2 = 2844, so the keys
    // run from -2844 to 4124.
    EXPECT_FLOAT_EQ(keyboard->getKeyNode()->getPositionX(), -(6968.0f - 1280.0f) / 2);
    EXPECT_EQ(stage::PreferenceStore::getInstance().getInt("curIndex", -1), 1);
    // The start menu asks for this ad on each visit, so its absence shows the menu was never
    // opened.
    for (const std::string& call : TestJvm::takeCalls()) EXPECT_NE(call, "ShowInterstitialGame()");
}

TEST_F(AppShellTest, TheBackgroundStopsTheLoopAndTheForegroundResumesTheSameScene) {
    launch();
    reachPlayScreen();
    stage::Scene* scene = manager().getRunningScene();
    stage::Node* screen = runningScreen();
    const uint64_t frames = manager().getFrameCount();

    stage::Application::getInstance()->applicationDidEnterBackground();
    stepSeconds(1.0);
    EXPECT_EQ(manager().getFrameCount(), frames);

    stage::Application::getInstance()->applicationWillEnterForeground();
    step();
    // Exactly one more frame: the second spent in the background is not caught up.
    EXPECT_EQ(manager().getFrameCount(), frames + 1);
    EXPECT_EQ(manager().getRunningScene(), scene);
    EXPECT_EQ(runningScreen(), screen);
}

}  // namespace

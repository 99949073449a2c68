#include "tests/hardening/AppLaunch.h"

#include "Classes/Shell/AppInit.h"
#include "Classes/Shell/AppShell.h"
#include "Classes/Shell/LoadScene.h"
#include "stage/core/Application.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/FileLocator.h"
#include "stage/render/TextureCache.h"

void launchApp(JNIEnv* env, const std::string& resources) {
    stage::FileLocator::getInstance().setDefaultRoot(resources);
    // The platform's load hook runs once a process; a later launch reuses its application.
    if (!dynamic_cast<AppShell*>(stage::Application::getInstance())) glissandoAppInit(env);
    stage::Application* app = stage::Application::getInstance();
    app->initSurfaceAttributes();
    app->applicationDidFinishLaunching();
}

bool runUntilLoaded(float seconds) {
    constexpr float kFrame = 0.016666668f;
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    for (float passed = 0; passed < seconds; passed += kFrame) {
        manager.step(kFrame);
        // The sheets decode on the loader thread: waiting for them keeps the run the same
        // from one time to the next.
        stage::TextureCache::getInstance().waitForAsyncLoads();
        stage::Scene* scene = manager.getRunningScene();
        const bool loading =
            !scene || (!scene->getChildren().empty() && dynamic_cast<LoadScene*>(scene->getChildren().front().get()));
        if (!loading && !manager.isInTransition()) return true;
    }
    return false;
}

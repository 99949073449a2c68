/*
 * Sets up the engine at launch and pauses or resumes its frame loop as the app leaves or returns
 * to the foreground. Launching first makes sure there is a view, then fixes the resolution, the
 * frame interval and the resource folders, and runs the loading scene last, since that scene
 * depends on all of these.
 */
#include "Classes/Shell/AppShell.h"

#include <memory>

#include "Classes/Shell/LoadScene.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/FileLocator.h"
#include "stage/render/WindowView.h"

namespace {

constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;
// One sixtieth of a second, in seconds.
constexpr float kFrameInterval = 0.016666668f;

// Only where no host made a surface: on the device and in the launcher there is one.
void installFallbackView(stage::SceneManager& manager) {
    // Static, because the manager is handed only the raw pointer: the window has to outlive this
    // function.
    static std::unique_ptr<stage::WindowView> fallback;
    if (manager.getView()) return;
    fallback = stage::WindowView::create("Glissando", static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    manager.setView(fallback.get());
}

}  // namespace

void AppShell::initSurfaceAttributes() {
    stage::View::setSurfaceAttributes({.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8});
}

bool AppShell::applicationDidFinishLaunching() {
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    installFallbackView(manager);
    manager.setDesignResolution(stage::Size(kDesignWidth, kDesignHeight), stage::ResolutionPolicy::ShowAll);
    manager.setDisplayStats(false);
    manager.setAnimationInterval(kFrameInterval);
    stage::FileLocator::getInstance().addSearchPath("res");
    // Has to come before the loading scene is created, whose init already opens its picture by
    // bare file name.
    setResourceSearchResolution();
    manager.runWithScene(LoadScene::createScene());
    return true;
}

void AppShell::applicationDidEnterBackground() { stage::SceneManager::getInstance().stopAnimation(); }

void AppShell::applicationWillEnterForeground() { stage::SceneManager::getInstance().startAnimation(); }

void AppShell::setResourceSearchResolution() {
    stage::FileLocator::getInstance().setResolutionFolders({"fonts", "res/sounds", "res/picture", "res/picture/ask"});
}

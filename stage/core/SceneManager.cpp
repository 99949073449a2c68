/*
 * Drives a stage frame by frame and owns the change from one running scene to the next. The
 * replace calls only record a request; a later step() carries it out through switchTo(), either
 * from the pending scene or at a fade's halfway point. The listener registry is told of the
 * running scene and of whether a fade is on, so setEventDispatcher() must come before a scene is
 * requested.
 */
#include "stage/core/SceneManager.h"

#include <algorithm>
#include <cmath>

#include "stage/core/ActionManager.h"
#include "stage/core/AutoreleasePool.h"
#include "stage/core/Canvas.h"
#include "stage/platform/CurrentService.h"
#include "stage/platform/Log.h"

namespace stage {

SceneManager& SceneManager::getInstance() { return CurrentService<SceneManager>::get(); }

namespace {
constexpr float kTimeEpsilon = 1e-4f;
constexpr Size kDefaultDesignSize{1280, 720};
constexpr float kDefaultInterval = 1.0f / 60;
}  // namespace

// A fade through black: the outgoing scene darkens over the first half, the
// incoming one brightens over the second.
struct SceneManager::Fade {
    RefPtr<Scene> incoming;  // null once it has entered, halfway through
    float duration;
    float elapsed;

    float half() const { return duration / 2; }
    // Darkness of the overlay, 0..1.
    float cover() const {
        // Avoids dividing by zero: a fade of no length is fully dark until the incoming scene has
        // entered, then clear.
        if (half() <= 0) return incoming ? 1.0f : 0.0f;
        // With a duration of 2, elapsed 0.5 gives 0.5 on the way to black, and 1.5 gives 1 - 0.5 =
        // 0.5 on the way back.
        float t = incoming ? elapsed / half() : 1 - (elapsed - half()) / half();
        return std::clamp(t, 0.0f, 1.0f);
    }
};

SceneManager::SceneManager()
    : scheduler(std::make_unique<Scheduler>()), actionManager(std::make_unique<ActionManager>()) {}

// A node that outlives its stage keeps nothing of it: its listeners go while the
// dispatcher is still there, and it forgets this manager.
SceneManager::~SceneManager() {
    while (served) {
        if (listenerRegistry) listenerRegistry->removeListenersForNode(served);
        stopServing(served);
    }
}

void SceneManager::setEventDispatcher(EventDispatcher& dispatcher, ListenerRegistry& listeners) {
    eventDispatcher = &dispatcher;
    listenerRegistry = &listeners;
    handSceneToInput();
}

// Puts the node at the head of the list. It must not be in a manager's list already, as its old
// links are overwritten.
void SceneManager::serve(Node* node) {
    node->sceneManager = this;
    node->previousServed = nullptr;
    node->nextServed = served;
    if (served) served->previousServed = node;
    served = node;
}

// Unlinks without a search. A node with no predecessor is taken for the head, so one that is not
// in this list would make the list lose its nodes.
void SceneManager::stopServing(Node* node) {
    if (node->previousServed)
        node->previousServed->nextServed = node->nextServed;
    else
        served = node->nextServed;
    if (node->nextServed) node->nextServed->previousServed = node->previousServed;
    node->sceneManager = nullptr;
    node->previousServed = node->nextServed = nullptr;
}

void SceneManager::handSceneToInput() { listenerRegistry->setRunningScene(runningScene.get(), fade != nullptr); }

// --- scenes ----------------------------------------------------------------------------

void SceneManager::runWithScene(Scene* scene) { replaceScene(scene); }

void SceneManager::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("SceneManager: null scene refused");
        return;
    }
    // Ends a fade at once; an incoming scene that has not entered yet is dropped with it.
    fade.reset();
    handSceneToInput();
    pendingScene = scene;
}

void SceneManager::replaceSceneWithFade(Scene* scene, float duration) {
    if (!scene) {
        logWarning("SceneManager: null scene refused");
        return;
    }
    if (!runningScene && !fade) return replaceScene(scene);
    pendingScene = nullptr;
    // Still darkening: only the target changes. The fade under way keeps its elapsed time and its
    // own duration, and the new one is ignored.
    if (fade && fade->incoming) {
        fade->incoming = scene;
        return;
    }
    // In the second half of a fade, the new one starts from the current darkness.
    float elapsed = fade ? duration / 2 * fade->cover() : 0;
    if (!fade) listenerRegistry->cancelAllTouches();
    // If the old fade's cover is 0.25 and the new duration 2, elapsed starts at 1 * 0.25, which
    // gives cover 0.25 again, so the brightness does not jump.
    fade = std::make_unique<Fade>(Fade{RefPtr<Scene>(scene), std::max(0.0f, duration), elapsed});
    handSceneToInput();
}

Scene* SceneManager::getRunningScene() const { return runningScene.get(); }

bool SceneManager::isInTransition() const { return fade != nullptr; }

void SceneManager::applyPendingScene() {
    if (!pendingScene) return;
    RefPtr<Scene> next = pendingScene;
    // Cleared before the switch, so that a scene requested from onExit() or onEnter() stays
    // pending for the next step.
    pendingScene = nullptr;
    switchTo(next.get());
}

void SceneManager::advanceFade(float dt) {
    if (!fade) return;
    fade->elapsed += dt;
    // The tolerance absorbs rounding in the summed dt, which could otherwise delay the switch by a
    // frame.
    if (fade->incoming && fade->elapsed >= fade->half() - kTimeEpsilon) {
        RefPtr<Scene> next = fade->incoming;
        fade->incoming = nullptr;
        switchTo(next.get());
    }
    // Tests `fade` again because the entering scene may have replaced or ended it. One long dt can
    // pass both halfway and the end in a single call.
    if (fade && !fade->incoming && fade->elapsed >= fade->duration - kTimeEpsilon) fade.reset();
    handSceneToInput();
}

void SceneManager::switchTo(Scene* scene) {
    // Touches do not cross scenes.
    listenerRegistry->cancelAllTouches();
    if (runningScene) {
        Scene* old = runningScene.get();
        // Freed when the pool drains, at the end of this frame.
        old->retain();
        old->autorelease();
        old->onExit();
        old->cleanup();
    }
    // Set before onEnter(), so code run there already finds the new scene through
    // getRunningScene().
    runningScene = scene;
    handSceneToInput();
    scene->moveToSceneManager(*this);
    scene->onEnter();
}

// --- surface ---------------------------------------------------------------------------

void SceneManager::setView(View* value) {
    view = value;
    if (view) view->setDesignResolution(designSize, policy);
}

void SceneManager::setDesignResolution(const Size& size, ResolutionPolicy value) {
    designSize = size;
    policy = value;
    if (view) view->setDesignResolution(designSize, policy);
}

Size SceneManager::getVisibleSize() const { return designSize; }

// --- one frame -------------------------------------------------------------------------

void SceneManager::step(float dt) {
    if (!animating) return;
    applyPendingScene();
    advanceFade(dt);
    runMainThreadTasks();
    scheduler->tick(dt);
    actionManager->tick(dt);
    drawFrame();
    // Comes after drawing, so objects handed to the pool during this frame last until it has been
    // drawn.
    AutoreleasePool::getInstance().drain();
    ++frameCount;
    totalTime += static_cast<double>(dt);
}

void SceneManager::runOnMainThread(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(tasksMutex);
    tasks.push_back(std::move(task));
}

void SceneManager::runMainThreadTasks() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(tasksMutex);
        // Taking the whole list lets tasks run without the lock: a task may queue another, which
        // then waits for the next step.
        due.swap(tasks);
    }
    for (const std::function<void()>& task : due) task();
}

void SceneManager::drawFrame() {
    if (!view) return;
    Canvas& canvas = view->beginFrame();
    if (runningScene) runningScene->visit(canvas, AffineTransform::identity(), 255);
    if (fade) {
        // Drawn after the scene so that it lies on top; cover 0.5 gives alpha 128.
        Color4B black{0, 0, 0, static_cast<uint8_t>(std::lround(255 * fade->cover()))};
        const Canvas::Vertex corners[4] = {
            {Vec2(0, 0), Vec2(0, 1), black},
            {Vec2(designSize.width, 0), Vec2(1, 1), black},
            {Vec2(0, designSize.height), Vec2(0, 0), black},
            {Vec2(designSize.width, designSize.height), Vec2(1, 0), black},
        };
        canvas.drawQuad(nullptr, corners);
    }
    view->endFrame();
}

void SceneManager::reset() {
    pendingScene = nullptr;
    fade.reset();
    listenerRegistry->cancelAllTouches();
    if (runningScene) {
        runningScene->onExit();
        runningScene->cleanup();
        runningScene = nullptr;
    }
    handSceneToInput();
    {
        // Tasks still waiting are discarded without being run.
        std::lock_guard lock(tasksMutex);
        tasks.clear();
    }
    view = nullptr;
    designSize = kDefaultDesignSize;
    policy = ResolutionPolicy::ShowAll;
    animationInterval = kDefaultInterval;
    displayStats = false;
    animating = true;
    frameCount = 0;
    totalTime = 0;
    AutoreleasePool::getInstance().drain();
}

}  // namespace stage

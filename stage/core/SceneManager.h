#pragma once
// Runs the scene graph: the running scene and its replacement (optionally through a
// fade that passes through black), the design resolution, the frame loop's pacing and
// the per-frame order of work. step(dt) is exactly one frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "stage/core/Geometry.h"
#include "stage/core/ListenerRegistry.h"
#include "stage/core/RefPtr.h"
#include "stage/core/Scene.h"
#include "stage/core/Scheduler.h"
#include "stage/core/View.h"

namespace stage {

class ActionManager;
class EventDispatcher;

class SceneManager {
public:
    // The current stage's (see Stage).
    static SceneManager& getInstance();

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // --- scenes ------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces at the start of the next frame.
    void replaceScene(Scene* scene);
    // Fades the running scene to black over half the duration, then the new one in.
    void replaceSceneWithFade(Scene* scene, float duration);
    // The scene that receives input and updates (during a fade: the outgoing scene,
    // then the incoming one).
    Scene* getRunningScene() const;
    bool isInTransition() const;

    // --- surface -----------------------------------------------------------------------
    // Not owned; the platform layer keeps the view alive while it is set. The view
    // takes the design resolution set so far.
    void setView(View* value);
    View* getView() const { return view; }
    void setDesignResolution(const Size& size, ResolutionPolicy policy);
    // The design size (show-all keeps the whole design area visible).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }

    // --- pacing ------------------------------------------------------------------------
    void setAnimationInterval(float seconds) { animationInterval = seconds; }
    float getAnimationInterval() const { return animationInterval; }
    void setDisplayStats(bool value) { displayStats = value; }
    bool isDisplayStats() const { return displayStats; }
    // A stopped loop does no per-frame work at all; state is kept.
    void stopAnimation() { animating = false; }
    void startAnimation() { animating = true; }
    bool isAnimating() const { return animating; }

    // --- one frame ---------------------------------------------------------------------
    // A requested scene change happens, main-thread tasks run, timers, updates and
    // actions advance by dt, the graph is drawn into the view, the pool drains. Input
    // is not queued: the platform layer hands it to the event dispatcher between steps.
    // A stopped loop returns at once.
    void step(float dt);
    uint64_t getFrameCount() const { return frameCount; }
    double getTotalTime() const { return totalTime; }
    // Thread-safe: runs `task` on the main thread during the next step.
    void runOnMainThread(std::function<void()> task);

    Scheduler& getScheduler() { return *scheduler; }
    ActionManager& getActionManager() { return *actionManager; }
    // The stage's dispatcher, which input reaches the running scene through, and the
    // same object as the registry the tree tells of nodes that go and of the scene that
    // runs; neither is owned.
    void setEventDispatcher(EventDispatcher& dispatcher, ListenerRegistry& listeners);
    EventDispatcher& getEventDispatcher() { return *eventDispatcher; }
    ListenerRegistry& getListenerRegistry() { return *listenerRegistry; }

    // Drops the running scene and everything queued: a fresh state for the next test.
    void reset();

private:
    friend class Node;
    void serve(Node* node);
    void stopServing(Node* node);
    void applyPendingScene();
    void advanceFade(float dt);
    void switchTo(Scene* scene);
    void handSceneToInput();
    void runMainThreadTasks();
    void drawFrame();

    RefPtr<Scene> runningScene;
    RefPtr<Scene> pendingScene;
    View* view = nullptr;  // not owned
    Size designSize{1280, 720};
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    float animationInterval = 1.0f / 60;
    bool displayStats = false;
    bool animating = true;
    uint64_t frameCount = 0;
    double totalTime = 0;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<ActionManager> actionManager;
    EventDispatcher* eventDispatcher = nullptr;    // not owned
    ListenerRegistry* listenerRegistry = nullptr;  // not owned
    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
    // Fade state lives in the implementation.
    struct Fade;
    std::unique_ptr<Fade> fade;
    Node* served = nullptr;  // the first of the nodes whose timers, actions and listeners are here
};

}  // namespace stage

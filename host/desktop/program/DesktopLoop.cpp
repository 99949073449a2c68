#include "host/desktop/program/DesktopLoop.h"

#include <chrono>
#include <thread>

#include <SDL_error.h>
#include <SDL_thread.h>
#include <SDL_timer.h>

#include "host/desktop/program/InputTranslator.h"
#include "stage/core/Application.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/InputSource.h"
#include "stage/platform/Log.h"
#include "stage/platform/PromptWakeups.h"
#include "stage/render/WindowView.h"

namespace desktop {

namespace {

using Clock = DesktopLoop::Clock;
using Seconds = std::chrono::duration<double>;

// While stopped, the loop still looks for events this often.
constexpr int kIdleWaitMs = 100;

// SDL stamps events in its own milliseconds.
Clock::time_point arrivalOf(const SDL_Event& event) {
    Uint32 age = SDL_GetTicks() - event.common.timestamp;
    return Clock::now() - std::chrono::milliseconds(age);
}

}  // namespace

DesktopLoop::DesktopLoop(stage::WindowView& windowView, InputTranslator& translator)
    : window(&windowView), input(&translator) {}

DesktopLoop::DesktopLoop(bool realTime) : paced(realTime) {}

void DesktopLoop::run() {
    quitting = false;
    // Input wakes this thread. It asks for the priority a phone gives the UI thread of the
    // app in front (SDL's high: nice -10) and for prompt wakeups, so that on a busy machine
    // it handles an input at once and a scripted input's moment ends the offscreen sleep
    // on time.
    if (SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH) != 0)
        stage::log("The frame loop keeps its normal priority: %s", SDL_GetError());
    stage::askForPromptWakeups();
    if (window) {
        runWindowed();
    } else {
        runOffscreen();
    }
}

void DesktopLoop::pollSources() {
    for (stage::InputSource* source : sources) {
        if (quitting) return;
        source->deliverPending(stage::SceneManager::getInstance().getEventDispatcher());
    }
}

void DesktopLoop::frame(double dt) {
    pollSources();
    if (frameHook) frameHook(dt);
    if (!quitting) stage::SceneManager::getInstance().step(float(dt));
}

void DesktopLoop::runOffscreen() {
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    Clock::time_point start = Clock::now();
    for (long frames = 1; !quitting; ++frames) {
        // Pumping is also what turns a caught SIGTERM into SDL_QUIT.
        SDL_PumpEvents();
        SDL_Event event;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) {
            quit();
            break;
        }
        double interval = manager.getAnimationInterval();
        frame(interval);
        if (!paced) continue;
        Clock::time_point next =
            start + std::chrono::duration_cast<Clock::duration>(Seconds(interval * double(frames)));
        if (betweenFramesHook && !quitting) betweenFramesHook(next);
        if (!quitting) std::this_thread::sleep_until(next);
    }
}

void DesktopLoop::runWindowed() {
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    Clock::time_point last = Clock::now();
    Clock::time_point due = last;
    while (!quitting) {
        bool running = !minimised && manager.isAnimating();
        Clock::time_point now = Clock::now();
        int waitMs =
            running ? int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) : kIdleWaitMs;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs > 0 ? waitMs : 0)) {
            handleEvent(event);
            while (!quitting && SDL_PollEvent(&event)) handleEvent(event);
            pollSources();
        }
        now = Clock::now();
        if (!running) {
            // A stopped loop resumes with a normal frame, not the whole pause as dt.
            last = due = now;
            continue;
        }
        if (now < due) continue;
        frame(Seconds(now - last).count());
        last = now;
        due += std::chrono::duration_cast<Clock::duration>(Seconds(manager.getAnimationInterval()));
        // After a stall, pace on from now rather than running frames to catch up.
        if (due < now) due = now;
    }
}

void DesktopLoop::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quit();
    } else if (event.type == SDL_WINDOWEVENT) {
        handleWindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN && handleWindowKey(event.key)) {
        return;
    } else if (input) {
        if (inputTimeHook) inputTimeHook(arrivalOf(event));
        input->handle(event);
        if (inputTimeHook) inputTimeHook(std::nullopt);
    }
}

bool DesktopLoop::handleWindowKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
        quit();
        return true;
    }
    if (key.keysym.sym != SDLK_F11 || !window) return false;
    if (!key.repeat) window->setFullScreen(!window->isFullScreen());
    return true;
}

void DesktopLoop::handleWindowEvent(const SDL_WindowEvent& event) {
    stage::Application* app = stage::Application::getInstance();
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: quit(); return;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (minimised) return;
            minimised = true;
            if (input) input->cancelAllTouches();
            if (app) app->applicationDidEnterBackground();
            return;
        case SDL_WINDOWEVENT_RESTORED:
            if (!minimised) return;
            minimised = false;
            if (app) app->applicationWillEnterForeground();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (input) input->releaseAllKeys();
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window && input) input->setWindowSize(window->getWindowSize());
            return;
        default: return;
    }
}

}  // namespace desktop

#pragma once
// The frame loop of the desktop program. With a window, it sleeps in SDL's event wait
// until the next frame is due, dispatching each input event the moment it arrives,
// and steps the scene manager with the real elapsed time at the scene manager's
// animation interval. Offscreen, every frame is exactly one interval long, paced to
// the wall clock (so sound keeps time) or run as fast as it goes.
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <SDL_events.h>

namespace stage {
class InputSource;
class WindowView;
}  // namespace stage

namespace desktop {

class InputTranslator;

class DesktopLoop {
public:
    using Clock = std::chrono::steady_clock;
    // Runs before each frame with that frame's dt, e.g. to play a script.
    using FrameHook = std::function<void(double dt)>;
    // Offscreen and paced, runs after each frame and returns by the next one's start,
    // which it is given: e.g. to dispatch scripted input the moment it is due.
    using BetweenFramesHook = std::function<void(Clock::time_point nextFrame)>;
    // Hears when each input event from SDL reached the process, just before the event
    // is dispatched, and nullopt right after.
    using InputTimeHook = std::function<void(std::optional<Clock::time_point> arrival)>;

    // A window loop; neither argument is owned.
    DesktopLoop(stage::WindowView& window, InputTranslator& input);
    // An offscreen loop, with no events at all.
    explicit DesktopLoop(bool paced);

    void setFrameHook(FrameHook hook) { frameHook = std::move(hook); }
    void setBetweenFramesHook(BetweenFramesHook hook) { betweenFramesHook = std::move(hook); }
    void setInputTimeHook(InputTimeHook hook) { inputTimeHook = std::move(hook); }
    // Polled before each frame and after each wake for events; not owned.
    void addInputSource(stage::InputSource& source) { sources.push_back(&source); }
    // Runs frames until quit() (or the window closes).
    void run();
    void quit() { quitting = true; }
    bool isQuitting() const { return quitting; }

    // One SDL event: input goes to the translator; window events and the window's own
    // keys (F11 full screen, Ctrl+Q quits at once) are handled here.
    void handleEvent(const SDL_Event& event);

private:
    void runWindowed();
    void runOffscreen();
    void frame(double dt);
    void pollSources();
    void handleWindowEvent(const SDL_WindowEvent& event);
    bool handleWindowKey(const SDL_KeyboardEvent& key);

    stage::WindowView* window = nullptr;  // not owned; null offscreen
    InputTranslator* input = nullptr;     // not owned; null offscreen
    bool paced = true;
    bool quitting = false;
    bool minimised = false;  // no frames while the window is down in the task bar
    FrameHook frameHook;
    BetweenFramesHook betweenFramesHook;
    InputTimeHook inputTimeHook;
    std::vector<stage::InputSource*> sources;  // not owned
};

}  // namespace desktop

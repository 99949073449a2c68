#pragma once
// The frame loop of the desktop program. With a window, it sleeps in SDL's event wait
// until the next frame is due, dispatching each input event the moment it arrives,
// and steps the scene manager with the real elapsed time at the scene manager's
// animation interval. Offscreen, every frame is exactly one interval long, paced to
// the wall clock (so sound keeps time) or run as fast as it goes.
#include <functional>

#include <SDL_events.h>

namespace stage {

class InputTranslator;
class WindowView;

class DesktopLoop {
public:
    // Runs before each frame with that frame's dt, e.g. to play a script.
    using FrameHook = std::function<void(double dt)>;

    // A window loop; neither argument is owned.
    DesktopLoop(WindowView& window, InputTranslator& input);
    // An offscreen loop, with no events at all.
    explicit DesktopLoop(bool paced);

    void setFrameHook(FrameHook hook) { frameHook = std::move(hook); }
    // Runs frames until quit() (or the window closes).
    void run();
    void quit() { quitting = true; }
    bool isQuitting() const { return quitting; }

    // One SDL event: input goes to the translator, window events are handled here.
    void handleEvent(const SDL_Event& event);

private:
    void runWindowed();
    void runOffscreen();
    void frame(double dt);
    void handleWindowEvent(const SDL_WindowEvent& event);

    WindowView* window = nullptr;      // not owned; null offscreen
    InputTranslator* input = nullptr;  // not owned; null offscreen
    bool paced = true;
    bool quitting = false;
    bool minimised = false;  // no frames while the window is down in the task bar
    FrameHook frameHook;
};

}  // namespace stage

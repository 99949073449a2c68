#pragma once
// A resizable desktop window, high-DPI aware: frames are drawn at the drawable's
// pixel size.
#include <memory>
#include <string>

#include "stage/render/RendererView.h"

struct SDL_Window;

namespace stage {

class WindowView : public RendererView {
public:
    // SDL's video must be initialised. Null (logged) when the window cannot be made.
    static std::unique_ptr<WindowView> create(const std::string& title, int width, int height);
    // A window for views made on it with create(SDL_Window*), one after another: what one
    // presented stays on screen until the next draws. Null (logged) when it cannot be
    // made; SDL_DestroyWindow ends it.
    static SDL_Window* openWindow(const std::string& title, int width, int height);
    // A view on `window`, which outlives it; null (logged) when it cannot draw there.
    static std::unique_ptr<WindowView> create(SDL_Window* window);
    ~WindowView() override;

    // The drawable's size in pixels.
    Size getFrameSize() const override;

    SDL_Window* getWindow() const { return window; }
    // The window's size in window coordinates (what mouse events report), which a
    // high-DPI window's pixels outnumber.
    Size getWindowSize() const;

    // Full screen on the window's display, or back to the window it was.
    void setFullScreen(bool on);
    bool isFullScreen() const;
    // The window's size, or the size it had before it went full screen.
    Size getWindowedSize() const;

private:
    WindowView(SDL_Window* window, bool ownsWindow);
    // Starts the view's render thread; null when it cannot draw.
    static std::unique_ptr<WindowView> start(std::unique_ptr<WindowView> view);

    SDL_Window* window;
    bool ownsWindow;
    Size windowedSize;  // kept while full screen
};

}  // namespace stage

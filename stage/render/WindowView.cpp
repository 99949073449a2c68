#include "stage/render/WindowView.h"

#include <SDL.h>

#include <filesystem>

#include "stage/platform/Log.h"

namespace stage {

namespace {

// A GPU driver shows as a DRM render node. Without one, OpenGL is Mesa's software
// rasteriser, tens of megabytes of LLVM that draw no faster than SDL's own software
// renderer.
bool hasGpuDriver() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

std::unique_ptr<WindowView> WindowView::create(const std::string& title, int width, int height) {
    SDL_Window* window = openWindow(title, width, height);
    if (!window) return nullptr;
    return start(std::unique_ptr<WindowView>(new WindowView(window, true)));
}

SDL_Window* WindowView::openWindow(const std::string& title, int width, int height) {
    // Set before the window exists; a driver named in the environment still wins.
    if (!hasGpuDriver()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) logWarning("WindowView: cannot open a window: %s", SDL_GetError());
    return window;
}

std::unique_ptr<WindowView> WindowView::create(SDL_Window* window) {
    return start(std::unique_ptr<WindowView>(new WindowView(window, false)));
}

std::unique_ptr<WindowView> WindowView::start(std::unique_ptr<WindowView> view) {
    // Made on the render thread, so a GL context is current there. No vsync: presenting
    // must not hold the next frame back while input waits.
    bool started = view->startRenderThread([window = view->window]() {
        SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, 0);
        if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer) logWarning("WindowView: cannot draw into the window: %s", SDL_GetError());
        return sdlRenderer;
    });
    return started ? std::move(view) : nullptr;
}

WindowView::WindowView(SDL_Window* sdlWindow, bool givenOwnsWindow) : window(sdlWindow), ownsWindow(givenOwnsWindow) {}

WindowView::~WindowView() {
    stopRenderThread();
    if (ownsWindow) SDL_DestroyWindow(window);
}

Size WindowView::getFrameSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return Size(float(width), float(height));
}

Size WindowView::getWindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return Size(float(width), float(height));
}

void WindowView::setFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on) windowedSize = getWindowSize();
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("WindowView: cannot %s full screen: %s", on ? "go" : "leave", SDL_GetError());
        return;
    }
    // Not every video driver gives the window its old size back by itself.
    if (!on) SDL_SetWindowSize(window, int(windowedSize.width), int(windowedSize.height));
}

bool WindowView::isFullScreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

Size WindowView::getWindowedSize() const { return isFullScreen() ? windowedSize : getWindowSize(); }

}  // namespace stage

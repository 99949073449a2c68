#include "stage/render/WindowView.h"

#include <SDL.h>

#include "stage/platform/Log.h"

namespace stage {

std::unique_ptr<WindowView> WindowView::create(const std::string& title, int width, int height) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("WindowView: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // No vsync: the loop paces frames itself and must not block in present while input waits.
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        log("WindowView: cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<WindowView>(new WindowView(window, sdlRenderer));
}

WindowView::WindowView(SDL_Window* window, SDL_Renderer* sdlRenderer) : RendererView(sdlRenderer), window(window) {}

WindowView::~WindowView() {
    destroyRenderer();
    SDL_DestroyWindow(window);
}

Size WindowView::getWindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return Size(float(width), float(height));
}

void WindowView::present() { SDL_RenderPresent(getSdlRenderer()); }

}  // namespace stage

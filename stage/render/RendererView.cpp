#include "stage/render/RendererView.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"

namespace stage {

RendererView::RendererView(SDL_Renderer* sdlRenderer)
    : sdlRenderer(sdlRenderer), renderer(std::make_unique<Renderer>(sdlRenderer)) {}

RendererView::~RendererView() { destroyRenderer(); }

void RendererView::destroyRenderer() {
    // The canvas goes first, so textures see their uploads die with the SDL renderer.
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
}

Size RendererView::getFrameSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &width, &height);
    return Size(float(width), float(height));
}

Canvas& RendererView::beginFrame() {
    renderer->beginFrame(getViewport(), getDesignResolution());
    return *renderer;
}

void RendererView::endFrame() {
    renderer->endFrame();
    for (const std::string& path : pendingScreenshots) writePng(path);
    pendingScreenshots.clear();
    present();
}

void RendererView::requestScreenshot(const std::string& path) { pendingScreenshots.push_back(path); }

bool RendererView::writePng(const std::string& path) {
    Size size = getFrameSize();
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, int(size.width), int(size.height), 32, SDL_PIXELFORMAT_RGBA32);
    bool saved =
        pixels &&
        SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0 &&
        IMG_SavePNG(pixels, path.c_str()) == 0;
    if (!saved) log("Screenshot: cannot save \"%s\": %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace stage

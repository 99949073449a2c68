#include "stage/render/RendererView.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"

namespace stage {

RendererView::~RendererView() { stopRenderThread(); }

bool RendererView::startRenderThread(std::function<SDL_Renderer*()> makeRenderer, SDL_Surface* image) {
    thread = std::thread(&RendererView::run, this, std::move(makeRenderer), image);
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return started; });
    return renderer != nullptr;
}

void RendererView::stopRenderThread() {
    if (!thread.joinable()) return;
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !inFlight; });
        stopping = true;
    }
    changed.notify_all();
    thread.join();
    // Only now: the textures' last references may go, and the renderer that drew them is gone.
    submitted.clear();
    recording.clear();
}

void RendererView::run(const std::function<SDL_Renderer*()>& makeRenderer, SDL_Surface* image) {
    drawUntilStopped(makeRenderer, image);
    // SDL keeps an error text per thread, which a thread it did not make must free.
    SDL_TLSCleanup();
}

void RendererView::drawUntilStopped(const std::function<SDL_Renderer*()>& makeRenderer, SDL_Surface* image) {
    {
        std::lock_guard lock(mutex);
        sdlRenderer = makeRenderer();
        if (sdlRenderer) renderer = std::make_unique<Renderer>(sdlRenderer, image);
        started = true;
    }
    changed.notify_all();
    if (!renderer) return;
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return inFlight || stopping; });
        if (!inFlight) break;
        lock.unlock();
        drawSubmitted();
        lock.lock();
        inFlight = false;
        changed.notify_all();
    }
    // The canvas goes first: it destroys its uploads while the SDL renderer still stands.
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
}

void RendererView::drawSubmitted() {
    renderer->beginFrame(submittedViewport, submittedDesign);
    submitted.replay(*renderer);
    renderer->endFrame();
    for (const std::string& path : submittedScreenshots) writePng(path);
    SDL_RenderPresent(sdlRenderer);
}

Canvas& RendererView::beginFrame() { return recording; }

// Between frames the recording is empty and kept: the request goes out with the next frame.
void RendererView::prepareTexture(Texture* texture) { recording.prepare(texture); }

void RendererView::endFrame() {
    if (!renderer) return;
    waitForFrame();
    // The frame just drawn is done with: its textures are let go here, on the main thread.
    submitted.clear();
    std::swap(submitted, recording);
    submittedScreenshots.swap(pendingScreenshots);
    pendingScreenshots.clear();
    submittedViewport = getViewport();
    submittedDesign = getDesignResolution();
    {
        std::lock_guard lock(mutex);
        inFlight = true;
    }
    changed.notify_all();
    if (!submittedScreenshots.empty()) waitForFrame();
}

void RendererView::waitForFrame() const {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !inFlight; });
}

Renderer& RendererView::getRenderer() {
    waitForFrame();
    return *renderer;
}

void RendererView::requestScreenshot(const std::string& path) { pendingScreenshots.push_back(path); }

bool RendererView::writePng(const std::string& path) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &width, &height);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved =
        pixels &&
        SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0 &&
        IMG_SavePNG(pixels, path.c_str()) == 0;
    if (!saved) logWarning("Screenshot: cannot save \"%s\": %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace stage

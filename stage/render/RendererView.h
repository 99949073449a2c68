#pragma once
// A view drawn through an SDL renderer: the part the window and the offscreen image
// share. The main thread records each frame into a draw list; a render thread of the
// view's own makes the SDL renderer, replays the list into it and presents, so input
// handled on the main thread does not wait for rasterising. One frame is in flight at
// most: submitting the next waits for it.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stage/core/View.h"
#include "stage/render/DrawList.h"
#include "stage/render/Renderer.h"

struct SDL_Renderer;

namespace stage {

class RendererView : public View {
public:
    ~RendererView() override;
    RendererView(const RendererView&) = delete;
    RendererView& operator=(const RendererView&) = delete;

    Canvas& beginFrame() override;
    void endFrame() override;
    void prepareTexture(Texture* texture) override;
    // Returns once the last submitted frame is drawn (and presented).
    void waitForFrame() const;

    // Saves the frame finished by the next endFrame, before it is shown (a window's shown
    // frame cannot be read back reliably); that endFrame returns once it is saved.
    // Failures are logged.
    void requestScreenshot(const std::string& path);
    bool hasPendingScreenshots() const { return !pendingScreenshots.empty(); }

    // Waits for the frame in flight, so the canvas may be read or used on this thread
    // until the next endFrame.
    Renderer& getRenderer();

protected:
    RendererView() = default;
    // Starts the render thread, which makes the SDL renderer with `makeRenderer` and owns
    // it; false when that gives null (the reason already logged by `makeRenderer`).
    // `image`: the picture in memory the renderer draws into, if it is one.
    bool startRenderThread(std::function<SDL_Renderer*()> makeRenderer, SDL_Surface* image = nullptr);
    // Finishes the frame in flight, destroys the renderer on its thread and joins it.
    // For derived views whose surface must outlive the renderer; safe to call twice.
    void stopRenderThread();

private:
    void run(const std::function<SDL_Renderer*()>& makeRenderer, SDL_Surface* image);
    void drawUntilStopped(const std::function<SDL_Renderer*()>& makeRenderer, SDL_Surface* image);
    void drawSubmitted();
    // Writes what the renderer holds now to a PNG file; false (logged) on failure.
    bool writePng(const std::string& path);

    DrawList recording;
    DrawList submitted;  // read by the render thread while a frame is in flight
    std::vector<std::string> pendingScreenshots;
    std::vector<std::string> submittedScreenshots;
    Rect submittedViewport;
    Size submittedDesign;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool started = false;  // the render thread has made its renderer (or failed to)
    bool inFlight = false;
    bool stopping = false;
    std::thread thread;
    SDL_Renderer* sdlRenderer = nullptr;  // owned by the render thread
    std::unique_ptr<Renderer> renderer;
};

}  // namespace stage

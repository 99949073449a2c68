#pragma once
// A view drawn through an SDL renderer: the part the window and the offscreen image
// share. Owns the SDL renderer handed to it and the canvas on top.
#include <memory>
#include <string>
#include <vector>

#include <SDL_render.h>

#include "stage/core/View.h"
#include "stage/render/Renderer.h"

namespace stage {

class RendererView : public View {
public:
    ~RendererView() override;
    RendererView(const RendererView&) = delete;
    RendererView& operator=(const RendererView&) = delete;

    // The renderer's output size in pixels (a high-DPI window's drawable size).
    Size getFrameSize() const override;
    Canvas& beginFrame() override;
    void endFrame() override;

    // Saves the frame being finished by the next endFrame, before it is shown (a
    // window's shown frame cannot be read back reliably). Failures are logged.
    void requestScreenshot(const std::string& path);
    bool hasPendingScreenshots() const { return !pendingScreenshots.empty(); }

    Renderer& getRenderer() { return *renderer; }
    SDL_Renderer* getSdlRenderer() const { return sdlRenderer; }

protected:
    // Takes ownership of `sdlRenderer`.
    explicit RendererView(SDL_Renderer* sdlRenderer);
    // Writes what the renderer holds now to a PNG file; false (logged) on failure.
    bool writePng(const std::string& path);
    virtual void present() = 0;
    // For derived views whose surface must outlive the renderer; safe to call twice.
    void destroyRenderer();

private:
    SDL_Renderer* sdlRenderer;  // owned; null once destroyed
    std::unique_ptr<Renderer> renderer;
    std::vector<std::string> pendingScreenshots;
};

}  // namespace stage

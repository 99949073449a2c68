#pragma once
// A view with no window: SDL's software renderer drawing into an RGBA image in memory.
// Needs no display and no video driver, so tests and the offscreen program use it.
#include <memory>
#include <string>

#include "stage/core/Color4B.h"
#include "stage/render/RendererView.h"

struct SDL_Surface;

namespace stage {

class OffscreenView : public RendererView {
public:
    // Null (logged) when the image or its renderer cannot be made.
    static std::unique_ptr<OffscreenView> create(int width, int height);
    ~OffscreenView() override;

    Size getFrameSize() const override;

    // Both wait for the frame in flight.
    // A pixel of the last frame (origin at the top left); transparent black outside.
    Color4B readPixel(int x, int y) const;
    // The last frame as a PNG file; false (logged) when it cannot be written.
    bool savePng(const std::string& path);

private:
    explicit OffscreenView(SDL_Surface* image);

    SDL_Surface* image;  // owned; outlives the renderer drawing into it
};

}  // namespace stage

/*
 * Keeps an image in memory that a software renderer draws into, and reads pixels or a PNG back
 * from it. The image is made before the renderer and freed only after the render thread has
 * stopped. Reading waits for the frame first, as the image may still be being drawn.
 */
#include "stage/render/OffscreenView.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"

namespace stage {

std::unique_ptr<OffscreenView> OffscreenView::create(int width, int height) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        logWarning("OffscreenView: cannot make a %dx%d image: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The view owns the image from here on, so a failed start below frees it through the
    // destructor.
    std::unique_ptr<OffscreenView> view(new OffscreenView(image));
    bool started = view->startRenderThread(
        [image, width, height]() {
            SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(image);
            if (!sdlRenderer) logWarning("OffscreenView: cannot make a %dx%d image: %s", width, height, SDL_GetError());
            return sdlRenderer;
        },
        image);
    return started ? std::move(view) : nullptr;
}

OffscreenView::OffscreenView(SDL_Surface* picture_) : image(picture_) {}

OffscreenView::~OffscreenView() {
    // Must come first: a thread still drawing would write into freed memory.
    stopRenderThread();
    SDL_FreeSurface(image);
}

Size OffscreenView::getFrameSize() const { return Size(float(image->w), float(image->h)); }

Color4B OffscreenView::readPixel(int x, int y) const {
    waitForFrame();
    if (x < 0 || y < 0 || x >= image->w || y >= image->h) return {0, 0, 0, 0};
    // Rows are `pitch` bytes apart, which may be more than width * 4. RGBA32 stores red, green,
    // blue and alpha in that byte order.
    const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
    const uint8_t* pixel = row + x * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool OffscreenView::savePng(const std::string& path) {
    waitForFrame();
    if (IMG_SavePNG(image, path.c_str()) != 0) {
        logWarning("Screenshot: cannot save \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace stage

#include "stage/render/OffscreenView.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"

namespace stage {

std::unique_ptr<OffscreenView> OffscreenView::create(int width, int height) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdlRenderer = image ? SDL_CreateSoftwareRenderer(image) : nullptr;
    if (!sdlRenderer) {
        log("OffscreenView: cannot make a %dx%d image: %s", width, height, SDL_GetError());
        SDL_FreeSurface(image);
        return nullptr;
    }
    return std::unique_ptr<OffscreenView>(new OffscreenView(image, sdlRenderer));
}

OffscreenView::OffscreenView(SDL_Surface* image, SDL_Renderer* sdlRenderer) : RendererView(sdlRenderer), image(image) {}

OffscreenView::~OffscreenView() {
    destroyRenderer();
    SDL_FreeSurface(image);
}

void OffscreenView::present() { SDL_RenderPresent(getSdlRenderer()); }

Color4B OffscreenView::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image->w || y >= image->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
    const uint8_t* pixel = row + x * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool OffscreenView::savePng(const std::string& path) {
    if (IMG_SavePNG(image, path.c_str()) != 0) {
        log("Screenshot: cannot save \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace stage

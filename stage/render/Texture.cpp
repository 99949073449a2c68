#include "stage/render/Texture.h"

#include <atomic>

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"
#include "stage/render/Renderer.h"

namespace stage {

namespace {
// Read by the render threads, which make the uploads.
std::atomic<bool> keepsPixels = true;
std::atomic<unsigned long long> lastSerial = 0;
}  // namespace

void Texture::setKeepsPixels(bool value) { keepsPixels = value; }

SDL_Surface* Texture::decodeFile(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        logWarning("Texture: cannot decode \"%s\": %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) logWarning("Texture: cannot convert \"%s\": %s", path.c_str(), SDL_GetError());
    return rgba;
}

Texture* Texture::createWithFile(const std::string& path) {
    SDL_Surface* surface = decodeFile(path);
    return surface ? createWithDecodedFile(surface, path) : nullptr;
}

Texture* Texture::createWithDecodedFile(SDL_Surface* surface, const std::string& path) {
    Texture* texture = createWithSurface(surface, path);
    if (texture) texture->decodedFromFile = true;
    return texture;
}

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        logWarning("Texture: no pixels for \"%s\"", path.c_str());
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            logWarning("Texture: cannot convert \"%s\": %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = rgba;
    }
    auto* texture = new Texture(surface, path);
    texture->autorelease();
    return texture;
}

Texture::Texture(SDL_Surface* surface, const std::string& path)
    : surface(surface), path(path), width(surface->w), height(surface->h), serial(++lastSerial) {}

Texture::~Texture() {
    Renderer::forgetTexture(serial);
    SDL_FreeSurface(surface);
}

SDL_Surface* Texture::getSurface() const {
    std::lock_guard lock(pixelsMutex);
    return surface;
}

SDL_Texture* Texture::getTextureFor(Renderer& renderer) { return renderer.getUploadOf(*this); }

SDL_Texture* Texture::upload(SDL_Renderer* renderer) {
    std::lock_guard lock(pixelsMutex);
    if (!surface && decodedFromFile) surface = decodeFile(path);
    if (!surface) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer, surface);
    if (!uploaded) {
        logWarning("Texture: cannot upload \"%s\": %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    if (!keepsPixels && decodedFromFile) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return uploaded;
}

}  // namespace stage

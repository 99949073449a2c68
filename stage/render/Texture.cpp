#include "stage/render/Texture.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"
#include "stage/render/Renderer.h"

namespace stage {

namespace {
// Read by the render threads, which make the uploads.
std::atomic<bool> keepsPixels = true;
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
    : surface(surface), path(path), width(surface->w), height(surface->h) {}

Texture::~Texture() {
    invalidateUploads();
    SDL_FreeSurface(surface);
}

SDL_Texture* Texture::getTextureFor(Renderer& renderer) {
    std::erase_if(uploads, [](const Upload& u) { return !Renderer::isLive(u.rendererSerial); });
    auto found = std::find_if(uploads.begin(), uploads.end(),
                              [&](const Upload& u) { return u.rendererSerial == renderer.getSerial(); });
    if (found != uploads.end()) return found->texture;

    renderer.destroyReleased();
    if (!surface && decodedFromFile) surface = decodeFile(path);
    if (!surface) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer.getSdlRenderer(), surface);
    if (!uploaded) {
        logWarning("Texture: cannot upload \"%s\": %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    uploads.push_back({renderer.getSerial(), uploaded});
    if (!keepsPixels && decodedFromFile) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return uploaded;
}

void Texture::invalidateUploads() {
    for (const Upload& upload : uploads) {
        Renderer::releaseTexture(upload.rendererSerial, upload.texture);
    }
    uploads.clear();
}

}  // namespace stage

/*
 * Decodes picture files into RGBA32 surfaces and makes SDL textures from them. A file goes through
 * decodeFile and createWithDecodedFile, while ready-made pixels enter at createWithSurface.
 * upload() makes an SDL texture for one renderer and may then free the surface; a later upload
 * decodes the file again. The surface pointer is therefore shared, changing state, and upload()
 * and getSurface() take pixelsMutex to reach it.
 */
#include "stage/render/Texture.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>
#include <SDL_image.h>

#include "stage/platform/Log.h"
#include "stage/render/JpegDecoder.h"
#include "stage/render/OpacityMap.h"
#include "stage/render/Renderer.h"

namespace stage {

namespace {
// Read by the render threads, which make the uploads.
std::atomic<bool> keepsPixels = true;
// Incremented before use, so the first texture gets serial 1. Being atomic, it gives textures
// created on different threads different serials.
std::atomic<unsigned long long> lastSerial = 0;

// RGBA32 rows, turned about the middle column and/or the middle row.
SDL_Surface* mirroredCopy(const SDL_Surface* source, int mirror) {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy) return nullptr;
    for (int y = 0; y < source->h; ++y) {
        // With a height of 4, a vertical flip fills row 0 from row 3. Rows are stepped by pitch in
        // bytes because a surface may pad its rows, and each surface has its own pitch.
        const int fromRow = mirror & SDL_FLIP_VERTICAL ? source->h - 1 - y : y;
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + fromRow * source->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        if (mirror & SDL_FLIP_HORIZONTAL)
            std::reverse_copy(from, from + source->w, to);
        else
            std::copy(from, from + source->w, to);
    }
    return copy;
}
// A software renderer's streaming texture is the picture itself in memory: locking it
// reads its pixels, without a copy of them kept.
SDL_Texture* uploadStreaming(SDL_Renderer* renderer, const SDL_Surface* picture) {
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h);
    if (uploaded && SDL_UpdateTexture(uploaded, nullptr, picture->pixels, picture->pitch) != 0) {
        SDL_DestroyTexture(uploaded);
        uploaded = nullptr;
    }
    return uploaded;
}
}  // namespace

// Takes effect at later uploads; turning it on does not by itself bring back pixels already given
// up.
void Texture::setKeepsPixels(bool value) { keepsPixels = value; }

SDL_Surface* Texture::decodeFile(const std::string& path) {
    if (JpegDecoder::isJpeg(path)) {
        // When this decoder returns null, the file still gets a second try with IMG_Load, which
        // logs if it fails too.
        if (SDL_Surface* rgba = JpegDecoder::decode(path)) return rgba;
    }
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        logWarning("Texture: cannot decode \"%s\": %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // PNGs with alpha decode as RGBA already; a converted copy would hold the sheet twice.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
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
    // Marks the pixels as replaceable: upload() may free them and decode path again. Width and
    // height stay as first decoded, so the file has to remain the same picture.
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
        // The surface belongs to this function from the call on, so it is freed even when the
        // conversion failed.
        SDL_FreeSurface(surface);
        if (!rgba) {
            logWarning("Texture: cannot convert \"%s\": %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = rgba;
    }
    return created(new Texture(surface, path));
}

// The size is copied out of the surface so that it can still be read, without the lock, once the
// pixels are gone.
Texture::Texture(SDL_Surface* pixels, const std::string& filePath)
    : surface(pixels), path(filePath), width(pixels->w), height(pixels->h), serial(++lastSerial) {}

Texture::~Texture() {
    // Uploads are dropped by serial rather than by address, since a new texture may reuse this
    // one's address.
    Renderer::forgetTexture(serial);
    SDL_FreeSurface(surface);
}

SDL_Surface* Texture::getSurface() const {
    std::lock_guard lock(pixelsMutex);
    return surface;
}

SDL_Texture* Texture::getTextureFor(Renderer& renderer, int mirror) { return renderer.getUploadOf(*this, mirror); }

SDL_Texture* Texture::upload(SDL_Renderer* renderer, int mirror, OpacityMap* opacity) {
    // Held through decoding, mirroring and uploading, so two render threads uploading the same
    // texture take turns and neither frees the surface under the other.
    std::lock_guard lock(pixelsMutex);
    if (!surface && decodedFromFile) surface = decodeFile(path);
    if (!surface) return nullptr;
    SDL_Surface* mirrored = mirror == SDL_FLIP_NONE ? nullptr : mirroredCopy(surface, mirror);
    if (mirror != SDL_FLIP_NONE && !mirrored) {
        logWarning("Texture: cannot mirror \"%s\": %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Surface* picture = mirrored ? mirrored : surface;
    SDL_Texture* uploaded =
        opacity ? uploadStreaming(renderer, picture) : SDL_CreateTextureFromSurface(renderer, picture);
    // Read from the mirrored picture, so the map matches what was uploaded, and before that copy
    // is freed below.
    if (uploaded && opacity)
        *opacity = OpacityMap(static_cast<const Uint8*>(picture->pixels), picture->w, picture->h, picture->pitch);
    SDL_FreeSurface(mirrored);
    if (!uploaded) {
        logWarning("Texture: cannot upload \"%s\": %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    // Reached only after a successful upload, so a failed one leaves the pixels for another try.
    // Textures not decoded from a file keep theirs, having nothing to restore them from. With
    // pixels given up, each further upload, such as a mirrored one, costs another decode.
    if (!keepsPixels && decodedFromFile) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return uploaded;
}

}  // namespace stage

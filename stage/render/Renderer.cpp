#include "stage/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "stage/platform/Log.h"
#include "stage/render/Texture.h"

namespace stage {

namespace {

// Textures die on the main thread while their renderers draw on their own: the serials
// of textures gone wait here, for each live renderer, until it destroys its uploads.
struct Registry {
    std::mutex mutex;
    std::map<unsigned long long, std::vector<unsigned long long>> forgotten;  // by renderer serial
    unsigned long long nextSerial = 1;
};

// Never destroyed: textures may outlive every renderer, up to the end of the process.
Registry& registry() {
    static auto* live = new Registry();
    return *live;
}

unsigned long long enlist() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    unsigned long long serial = r.nextSerial++;
    r.forgotten[serial];
    return serial;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdlRenderer) : sdlRenderer(sdlRenderer), serial(enlist()) {}

Renderer::~Renderer() {
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.forgotten.erase(serial);
    }
    for (const auto& [texture, upload] : uploads) SDL_DestroyTexture(upload.texture);
}

void Renderer::forgetTexture(unsigned long long textureSerial) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [renderer, serials] : r.forgotten) serials.push_back(textureSerial);
}

void Renderer::destroyForgotten() {
    std::vector<unsigned long long> due;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        due.swap(r.forgotten[serial]);
    }
    for (unsigned long long texture : due) {
        auto found = uploads.find(texture);
        if (found == uploads.end()) continue;
        SDL_DestroyTexture(found->second.texture);
        uploads.erase(found);
    }
}

SDL_Texture* Renderer::getUploadOf(Texture& texture) {
    destroyForgotten();
    auto found = uploads.find(texture.getSerial());
    if (found != uploads.end() && found->second.generation == texture.getGeneration()) return found->second.texture;
    if (found != uploads.end()) {
        SDL_DestroyTexture(found->second.texture);
        uploads.erase(found);
    }
    unsigned long long generation = texture.getGeneration();
    SDL_Texture* uploaded = texture.upload(sdlRenderer);
    if (uploaded) uploads[texture.getSerial()] = {uploaded, generation};
    return uploaded;
}

void Renderer::beginFrame(const Rect& newViewport, const Size& newDesign) {
    viewport = newViewport;
    design = newDesign;
    scale = design.width > 0 ? viewport.size.width / design.width : 1;
    destroyForgotten();
    drawCalls = 0;
    batchTexture = nullptr;
    vertices.clear();
    indices.clear();
    clips.assign(1, {int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
                     int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))});
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    // Plain-colour quads blend by their alpha, as textured ones do.
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    applyClip();
}

void Renderer::endFrame() {
    flush();
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
}

SDL_FPoint Renderer::toPixels(Vec2 point) const {
    return {viewport.origin.x + point.x * scale, viewport.origin.y + (design.height - point.y) * scale};
}

SDL_Rect Renderer::toPixels(const Rect& rect) const {
    SDL_FPoint topLeft = toPixels(Vec2(rect.getMinX(), rect.getMaxY()));
    SDL_FPoint bottomRight = toPixels(Vec2(rect.getMaxX(), rect.getMinY()));
    int left = int(std::floor(topLeft.x)), top = int(std::floor(topLeft.y));
    return {left, top, int(std::ceil(bottomRight.x)) - left, int(std::ceil(bottomRight.y)) - top};
}

void Renderer::drawQuad(Texture* texture, const Vertex (&corners)[4]) {
    if (texture != batchTexture) flush();
    batchTexture = texture;
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& corner = corners[i];
        quad[i] = {toPixels(corner.position),
                   {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                   {corner.texCoord.x, corner.texCoord.y}};
    }
    uprightMirrored(quad);
    // Corners come bottom-left, bottom-right, top-left, top-right. SDL's software renderer
    // turns a pair of triangles split along BR-TL into a plain copy, which loses a picture
    // stored turned a quarter; split along BL-TR, such a quad is drawn as triangles.
    bool sideways = quad[0].tex_coord.x != quad[2].tex_coord.x;
    static constexpr int kUpright[6] = {0, 1, 2, 2, 1, 3}, kSideways[6] = {0, 1, 3, 0, 3, 2};
    int first = int(vertices.size());
    vertices.insert(vertices.end(), quad, quad + 4);
    for (int index : sideways ? kSideways : kUpright) indices.push_back(first + index);
}

// SDL's software renderer copies an axis-aligned quad as a rectangle only when its
// corners come in screen order; a mirrored one (a flipped keyboard) would fall back to
// triangles, many times slower. Reordering the corners, texture coordinates with them,
// keeps the same picture.
void Renderer::uprightMirrored(SDL_Vertex (&quad)[4]) {
    bool axisAligned = quad[0].position.y == quad[1].position.y && quad[2].position.y == quad[3].position.y &&
                       quad[0].position.x == quad[2].position.x && quad[1].position.x == quad[3].position.x;
    if (!axisAligned) return;
    if (quad[0].position.y < quad[2].position.y) {
        std::swap(quad[0], quad[2]);
        std::swap(quad[1], quad[3]);
    }
    if (quad[0].position.x > quad[1].position.x) {
        std::swap(quad[0], quad[1]);
        std::swap(quad[2], quad[3]);
    }
}

void Renderer::flush() {
    if (indices.empty()) return;
    SDL_Texture* sdlTexture = batchTexture ? batchTexture->getTextureFor(*this) : nullptr;
    // A texture that failed to upload is skipped rather than drawn as a plain box.
    if (!batchTexture || sdlTexture) {
        if (SDL_RenderGeometry(sdlRenderer, sdlTexture, vertices.data(), int(vertices.size()), indices.data(),
                               int(indices.size())) != 0) {
            logWarning("Renderer: drawing failed: %s", SDL_GetError());
        }
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
}

void Renderer::pushClip(const Rect& designRect) {
    flush();
    clips.push_back(intersect(clips.back(), toPixels(designRect)));
    applyClip();
}

void Renderer::popClip() {
    if (clips.size() <= 1) {
        logWarning("Renderer: popClip without pushClip");
        return;
    }
    flush();
    clips.pop_back();
    applyClip();
}

void Renderer::applyClip() { SDL_RenderSetClipRect(sdlRenderer, &clips.back()); }

}  // namespace stage

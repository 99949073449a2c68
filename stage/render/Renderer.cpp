#include "stage/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <SDL_render.h>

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

Renderer::Renderer(SDL_Renderer* sdlRenderer) : sdlRenderer(sdlRenderer), serial(enlist()) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
        auto first = uploads.lower_bound({texture, 0});
        auto end = first;
        for (; end != uploads.end() && end->first.first == texture; ++end) SDL_DestroyTexture(end->second.texture);
        uploads.erase(first, end);
    }
}

SDL_Texture* Renderer::getUploadOf(Texture& texture, int mirror) {
    destroyForgotten();
    const std::pair key{texture.getSerial(), mirror};
    auto found = uploads.find(key);
    if (found != uploads.end() && found->second.generation == texture.getGeneration()) return found->second.texture;
    if (found != uploads.end()) {
        SDL_DestroyTexture(found->second.texture);
        uploads.erase(found);
    }
    unsigned long long generation = texture.getGeneration();
    SDL_Texture* uploaded = texture.upload(sdlRenderer, mirror);
    if (uploaded) uploads[key] = {uploaded, generation};
    return uploaded;
}

void Renderer::beginFrame(const Rect& newViewport, const Size& newDesign) {
    viewport = newViewport;
    design = newDesign;
    scale = design.width > 0 ? viewport.size.width / design.width : 1;
    destroyForgotten();
    drawCalls = 0;
    batchTexture = nullptr;
    batchMirror = SDL_FLIP_NONE;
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
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& corner = corners[i];
        quad[i] = {toPixels(corner.position),
                   {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                   {corner.texCoord.x, corner.texCoord.y}};
    }
    // SDL clips only after its software renderer has copied and flipped a mirrored
    // quad's whole source: a scrolled keyboard is mostly off screen.
    if (outsideClip(quad)) return;
    const bool axisAligned = uprightMirrored(quad);
    // Corners come bottom-left, bottom-right, top-left, top-right. SDL's software renderer
    // turns a pair of triangles split along BR-TL into a plain copy, which loses a picture
    // stored turned a quarter; split along BL-TR, such a quad is drawn as triangles.
    bool sideways = quad[0].tex_coord.x != quad[2].tex_coord.x;
    const int mirror = texture && axisAligned && !sideways && software ? unmirror(quad) : SDL_FLIP_NONE;
    if (texture != batchTexture || mirror != batchMirror) flush();
    batchTexture = texture;
    batchMirror = mirror;
    static constexpr int kUpright[6] = {0, 1, 2, 2, 1, 3}, kSideways[6] = {0, 1, 3, 0, 3, 2};
    int first = int(vertices.size());
    vertices.insert(vertices.end(), quad, quad + 4);
    for (int index : sideways ? kSideways : kUpright) indices.push_back(first + index);
}

bool Renderer::outsideClip(const SDL_Vertex (&quad)[4]) const {
    float left = quad[0].position.x, right = left, top = quad[0].position.y, bottom = top;
    for (const SDL_Vertex& corner : quad) {
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    const SDL_Rect& clip = clips.back();
    return right <= float(clip.x) || left >= float(clip.x + clip.w) || bottom <= float(clip.y) ||
           top >= float(clip.y + clip.h);
}

// SDL's software renderer copies an axis-aligned quad as a rectangle only when its
// corners come in screen order; a mirrored one (a flipped keyboard) would fall back to
// triangles, many times slower. Reordering the corners, texture coordinates with them,
// keeps the same picture.
bool Renderer::uprightMirrored(SDL_Vertex (&quad)[4]) {
    bool axisAligned = quad[0].position.y == quad[1].position.y && quad[2].position.y == quad[3].position.y &&
                       quad[0].position.x == quad[2].position.x && quad[1].position.x == quad[3].position.x;
    if (!axisAligned) return false;
    if (quad[0].position.y < quad[2].position.y) {
        std::swap(quad[0], quad[2]);
        std::swap(quad[1], quad[3]);
    }
    if (quad[0].position.x > quad[1].position.x) {
        std::swap(quad[0], quad[1]);
        std::swap(quad[2], quad[3]);
    }
    return true;
}

// An upright quad whose texture coordinates run backwards would still be flipped by
// SDL's software renderer through a temporary copy of its source per quad; drawn from
// a mirrored upload of the picture instead, it is a plain copy.
int Renderer::unmirror(SDL_Vertex (&quad)[4]) {
    int mirror = SDL_FLIP_NONE;
    if (quad[0].tex_coord.x > quad[1].tex_coord.x) mirror |= SDL_FLIP_HORIZONTAL;
    if (quad[0].tex_coord.y < quad[2].tex_coord.y) mirror |= SDL_FLIP_VERTICAL;
    for (SDL_Vertex& corner : quad) {
        if (mirror & SDL_FLIP_HORIZONTAL) corner.tex_coord.x = 1 - corner.tex_coord.x;
        if (mirror & SDL_FLIP_VERTICAL) corner.tex_coord.y = 1 - corner.tex_coord.y;
    }
    return mirror;
}

void Renderer::flush() {
    if (indices.empty()) return;
    SDL_Texture* sdlTexture = batchTexture ? batchTexture->getTextureFor(*this, batchMirror) : nullptr;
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

void Renderer::prepare(Texture* texture) {
    if (texture) getUploadOf(*texture);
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

#include "stage/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <SDL_render.h>

#include "stage/platform/Log.h"
#include "stage/render/AlphaBlend.h"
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

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }

bool sameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && sameColour(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

struct Extent {
    float left, top, right, bottom;
};

Extent extentOf(const SDL_Vertex (&quad)[4]) {
    Extent extent{quad[0].position.x, quad[0].position.y, quad[0].position.x, quad[0].position.y};
    for (const SDL_Vertex& corner : quad) {
        extent.left = std::min(extent.left, corner.position.x);
        extent.right = std::max(extent.right, corner.position.x);
        extent.top = std::min(extent.top, corner.position.y);
        extent.bottom = std::max(extent.bottom, corner.position.y);
    }
    return extent;
}

// The pixels a quad may touch; a margin of one around one that is not drawn pixel for pixel.
SDL_Rect boundsOf(const SDL_Vertex (&quad)[4], bool exact) {
    const Extent extent = extentOf(quad);
    const int margin = exact ? 0 : 1;
    const int x = int(std::floor(extent.left)) - margin, y = int(std::floor(extent.top)) - margin;
    return {x, y, int(std::ceil(extent.right)) + margin - x, int(std::ceil(extent.bottom)) + margin - y};
}

// SDL's software renderer cuts texture coordinates down to whole texels, so one that
// rounding leaves a hair below a texel's edge reads from the texel before it: a picture
// then takes a row or column of its neighbour on the sheet and is scaled by one to fit.
float onTexelEdge(float coordinate, int size) {
    const float texels = coordinate * float(size), edge = std::round(texels);
    if (coordinate < 0 || std::abs(texels - edge) > 1e-3f || float(int(texels)) == edge) return coordinate;
    float nudged = coordinate;
    for (int step = 0; step < 8 && float(int(nudged * float(size))) != edge; ++step)
        nudged = std::nextafter(nudged, 2.0f);
    return float(int(nudged * float(size))) == edge ? nudged : coordinate;
}

}  // namespace

// A picture's texels drawn one for one onto pixels.
struct Renderer::Copy {
    SDL_Rect texels, pixels;
};

struct Renderer::Quad {
    SDL_Texture* upload;  // null for a plain-colour quad; this frame's only
    unsigned long long serial, generation;
    int mirror;
    bool sideways;
    // Drawn pixel for pixel from whole texels (or in one colour), which any clip cuts alike.
    bool exact;
    // Drawn by a software renderer as a copy of whole texels onto whole pixels (`whole`).
    bool copied;
    // Drawn as the opaque pieces of its picture, copied rather than blended, leaving out
    // the transparent ones.
    bool cut;
    int pieceCount;
    SDL_Vertex corners[4];
    Copy whole;
    Copy pieces[OpacityMap::kMostPieces];
    SDL_Rect clip;
    SDL_Rect bounds;  // within the clip

    bool showsTheSameAs(const Quad& other) const {
        if (serial != other.serial || generation != other.generation || mirror != other.mirror ||
            !sameRect(clip, other.clip))
            return false;
        for (int i = 0; i < 4; ++i)
            if (!sameVertex(corners[i], other.corners[i])) return false;
        return true;
    }
};

struct Renderer::Batch {
    SDL_Texture* upload = nullptr;
    bool opaque = false;
    std::vector<Copy> copies;  // a run of copies, else of geometry
    SDL_Rect clip{};
    bool clipApplied = false;
    SDL_Rect appliedClip{};
};

Renderer::Renderer(SDL_Renderer* givenSdlRenderer, SDL_Surface* givenImage)
    : sdlRenderer(givenSdlRenderer), image(givenImage), serial(enlist()), batch(std::make_unique<Batch>()) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(givenSdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A window's surface may be made anew by the window; an image in memory is only ever drawn by us.
    keepsTarget = software && !SDL_RenderGetWindow(givenSdlRenderer);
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
    const Upload* upload = uploadFor(texture, mirror);
    return upload ? upload->texture : nullptr;
}

const Renderer::Upload* Renderer::uploadFor(Texture& texture, int mirror) {
    destroyForgotten();
    const std::pair key{texture.getSerial(), mirror};
    auto found = uploads.find(key);
    if (found != uploads.end() && found->second.generation == texture.getGeneration()) return &found->second;
    if (found != uploads.end()) {
        SDL_DestroyTexture(found->second.texture);
        uploads.erase(found);
    }
    unsigned long long generation = texture.getGeneration();
    OpacityMap opacity;
    SDL_Texture* uploaded = texture.upload(sdlRenderer, mirror, software ? &opacity : nullptr);
    if (!uploaded) return nullptr;
    return &(uploads[key] = {uploaded, generation, std::move(opacity)});
}

void Renderer::beginFrame(const Rect& newViewport, const Size& newDesign) {
    viewport = newViewport;
    design = newDesign;
    scale = design.width > 0 ? viewport.size.width / design.width : 1;
    destroyForgotten();
    quads.clear();
    clips.assign(1, {int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
                     int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))});
}

void Renderer::endFrame() {
    drawCalls = 0;
    batch->clipApplied = false;
    // Plain-colour quads blend by their alpha, as textured ones do.
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    if (!findDamage())
        drawAll();
    else
        for (const SDL_Rect& area : damage) redraw(area);
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    std::swap(quads, lastQuads);
    lastDrawn = true;
    lastViewport = viewport;
}

bool Renderer::findDamage() {
    damage.clear();
    const int width = targetWidth, height = targetHeight;
    SDL_GetRendererOutputSize(sdlRenderer, &targetWidth, &targetHeight);
    if (!keepsTarget || !lastDrawn || !(viewport == lastViewport) || width != targetWidth || height != targetHeight ||
        quads.size() != lastQuads.size())
        return false;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (quads[i].showsTheSameAs(lastQuads[i])) continue;
        addDamage(lastQuads[i].bounds);
        addDamage(quads[i].bounds);
    }
    mergeDamage();
    while (growDamageOverInexactQuads()) mergeDamage();
    // Past half the frame, one pass over everything costs less than a pass per rectangle.
    long long area = 0;
    for (const SDL_Rect& rect : damage) area += static_cast<long long>(rect.w) * rect.h;
    return static_cast<double>(area) * 2 <=
           static_cast<double>(viewport.size.width) * static_cast<double>(viewport.size.height);
}

void Renderer::addDamage(const SDL_Rect& rect) {
    if (rect.w > 0 && rect.h > 0) damage.push_back(rect);
}

// Overlapping rectangles become one, so that no pixel is drawn twice.
void Renderer::mergeDamage() {
    for (size_t i = 0; i < damage.size(); ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
            if (!SDL_HasIntersection(&damage[i], &damage[j])) continue;
            damage[i] = unite(damage[i], damage[j]);
            damage.erase(damage.begin() + long(j));
            j = i;
        }
    }
}

// SDL scales, turns and shades a quad from where the clip cuts it, so a quad it does not
// draw pixel for pixel must lie whole within the one rectangle that redraws it, or its
// pixels would differ from a whole frame's.
bool Renderer::growDamageOverInexactQuads() {
    bool grown = false;
    for (const Quad& quad : quads) {
        if (quad.exact) continue;
        for (SDL_Rect& rect : damage) {
            if (!SDL_HasIntersection(&rect, &quad.bounds) || contains(rect, quad.bounds)) continue;
            rect = unite(rect, quad.bounds);
            grown = true;
        }
    }
    return grown;
}

void Renderer::drawAll() {
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    for (const Quad& quad : quads) emit(quad, quad.clip);
    flush();
}

// Black, then every quad that reaches into `area` cut to it: the pixels a whole frame would give.
void Renderer::redraw(const SDL_Rect& area) {
    SDL_RenderSetClipRect(sdlRenderer, &area);
    batch->clipApplied = false;
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderFillRect(sdlRenderer, &area);
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    for (const Quad& quad : quads) {
        if (SDL_HasIntersection(&quad.bounds, &area)) emit(quad, intersect(quad.clip, area));
    }
    flush();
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
    Quad& quad = quads.emplace_back();
    for (int i = 0; i < 4; ++i) {
        const Vertex& corner = corners[i];
        quad.corners[i] = {toPixels(corner.position),
                           {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                           {corner.texCoord.x, corner.texCoord.y}};
    }
    // SDL clips only after its software renderer has copied and flipped a mirrored
    // quad's whole source: a scrolled keyboard is mostly off screen.
    if (outsideClip(quad.corners)) {
        quads.pop_back();
        return;
    }
    const bool axisAligned = uprightMirrored(quad.corners);
    // Corners come bottom-left, bottom-right, top-left, top-right. SDL's software renderer
    // turns a pair of triangles split along BR-TL into a plain copy, which loses a picture
    // stored turned a quarter; split along BL-TR, such a quad is drawn as triangles.
    quad.sideways = quad.corners[0].tex_coord.x != quad.corners[2].tex_coord.x;
    const bool upright = axisAligned && !quad.sideways;
    quad.mirror = texture && upright && software ? unmirror(quad.corners) : SDL_FLIP_NONE;
    if (texture && upright && software) {
        for (SDL_Vertex& corner : quad.corners) {
            corner.tex_coord.x = onTexelEdge(corner.tex_coord.x, texture->getPixelsWide());
            corner.tex_coord.y = onTexelEdge(corner.tex_coord.y, texture->getPixelsHigh());
        }
    }
    const Upload* upload = texture ? uploadFor(*texture, quad.mirror) : nullptr;
    // A texture that failed to upload is skipped rather than drawn as a plain box.
    if (texture && !upload) {
        quads.pop_back();
        return;
    }
    quad.upload = upload ? upload->texture : nullptr;
    quad.serial = texture ? texture->getSerial() : 0;
    quad.generation = upload ? upload->generation : 0;
    const SDL_Vertex* c = quad.corners;
    // SDL's software renderer cuts an upright quad's place and size down to whole pixels.
    const int width = int(c[1].position.x - c[2].position.x), height = int(c[1].position.y - c[2].position.y);
    SDL_Rect texels{};
    const bool oneColour =
        sameColour(c[0].color, c[1].color) && sameColour(c[0].color, c[2].color) && sameColour(c[0].color, c[3].color);
    if (!upright)
        quad.exact = false;
    else if (!texture)
        quad.exact = oneColour;
    else
        quad.exact = texelRect(quad.corners, texture->getPixelsWide(), texture->getPixelsHigh(), texels) &&
                     texels.w == width && texels.h == height;
    const SDL_Color& colour = c[0].color;
    const bool plain = oneColour && colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    quad.copied = software && texture && quad.exact && plain;
    quad.whole = {texels, {int(c[2].position.x), int(c[2].position.y), width, height}};
    quad.cut = quad.copied && cutIntoPieces(quad, upload->opacity);
    quad.clip = clips.back();
    quad.bounds = intersect(boundsOf(quad.corners, quad.exact), quad.clip);
}

// SDL's software renderer cuts the texture coordinates of an upright quad's corners
// down to whole texels, so a sheet whose size does not divide evenly may give a frame a
// texel more or less than it has pixels: that quad is scaled.
bool Renderer::texelRect(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight, SDL_Rect& texels) {
    const SDL_FPoint topLeft = quad[2].tex_coord, bottomRight = quad[1].tex_coord;
    if (topLeft.x < 0 || topLeft.y < 0) return false;
    const int left = int(topLeft.x * float(textureWidth)), top = int(topLeft.y * float(textureHeight));
    const int right = int(bottomRight.x * float(textureWidth)), bottom = int(bottomRight.y * float(textureHeight));
    texels = {left, top, right - left, bottom - top};
    return texels.w > 0 && texels.h > 0;
}

// Each opaque piece lands on the pixels the whole quad gives it.
bool Renderer::cutIntoPieces(Quad& quad, const OpacityMap& opacity) {
    const SDL_Rect& texels = quad.whole.texels;
    const std::vector<OpacityMap::Piece>* pieces = opacity.split(texels.x, texels.y, texels.w, texels.h);
    if (!pieces) return false;
    const int left = quad.whole.pixels.x - texels.x, top = quad.whole.pixels.y - texels.y;
    quad.pieceCount = 0;
    for (const OpacityMap::Piece& piece : *pieces) {
        if (!piece.opaque) continue;
        quad.pieces[quad.pieceCount++] = {{piece.x, piece.y, piece.width, piece.height},
                                          {left + piece.x, top + piece.y, piece.width, piece.height}};
    }
    return true;
}

bool Renderer::outsideClip(const SDL_Vertex (&quad)[4]) const {
    const Extent extent = extentOf(quad);
    const SDL_Rect& clip = clips.back();
    return extent.right <= float(clip.x) || extent.left >= float(clip.x + clip.w) || extent.bottom <= float(clip.y) ||
           extent.top >= float(clip.y + clip.h);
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

void Renderer::emit(const Quad& quad, const SDL_Rect& clip) {
    if (quad.cut) {
        for (int i = 0; i < quad.pieceCount; ++i) appendCopy(quad.upload, true, clip, quad.pieces[i]);
    } else if (quad.copied) {
        appendCopy(quad.upload, false, clip, quad.whole);
    } else {
        append(quad.upload, false, clip, quad.corners, quad.sideways);
    }
}

void Renderer::startRun(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, bool copies) {
    const bool runOfCopies = !batch->copies.empty(), pending = runOfCopies || !indices.empty();
    if (pending &&
        (upload != batch->upload || opaque != batch->opaque || !sameRect(clip, batch->clip) || copies != runOfCopies))
        flush();
    batch->upload = upload;
    batch->opaque = opaque;
    batch->clip = clip;
}

void Renderer::append(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, const SDL_Vertex (&corners)[4],
                      bool sideways) {
    startRun(upload, opaque, clip, false);
    static constexpr int kUpright[6] = {0, 1, 2, 2, 1, 3}, kSideways[6] = {0, 1, 3, 0, 3, 2};
    int first = int(vertices.size());
    vertices.insert(vertices.end(), corners, corners + 4);
    for (int index : sideways ? kSideways : kUpright) indices.push_back(first + index);
}

void Renderer::appendCopy(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, const Copy& copy) {
    startRun(upload, opaque, clip, true);
    batch->copies.push_back(copy);
}

void Renderer::flush() {
    if (indices.empty() && batch->copies.empty()) return;
    if (!batch->clipApplied || !sameRect(batch->appliedClip, batch->clip)) {
        SDL_RenderSetClipRect(sdlRenderer, &batch->clip);
        batch->appliedClip = batch->clip;
        batch->clipApplied = true;
    }
    if (batch->upload) SDL_SetTextureBlendMode(batch->upload, batch->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (batch->copies.empty())
        drawGeometry();
    else
        drawCopies();
    ++drawCalls;
}

void Renderer::drawGeometry() {
    if (SDL_RenderGeometry(sdlRenderer, batch->upload, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size())) != 0) {
        logWarning("Renderer: drawing failed: %s", SDL_GetError());
    }
    vertices.clear();
    indices.clear();
}

// Whole rectangles, not geometry: SDL's software renderer turns geometry into texels in
// floating point, which its arm64 build rounds otherwise than its x86 one (fused
// multiply-adds), and then reads a texel more or less, scaling the picture.
void Renderer::drawCopies() {
    if (!batch->opaque && image && blendCopies()) return;
    for (const Copy& copy : batch->copies) {
        if (SDL_RenderCopy(sdlRenderer, batch->upload, &copy.texels, &copy.pixels) != 0) {
            logWarning("Renderer: drawing failed: %s", SDL_GetError());
            break;
        }
    }
    batch->copies.clear();
}

bool Renderer::blendCopies() {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(batch->upload, nullptr, &texels, &pitch) != 0) return false;
    // What SDL still holds queued lands first.
    SDL_RenderFlush(sdlRenderer);
    const SDL_Rect frame = intersect(batch->clip, {0, 0, image->w, image->h});
    for (const Copy& copy : batch->copies) {
        const SDL_Rect area = intersect(copy.pixels, frame);
        if (area.w <= 0 || area.h <= 0) continue;
        const int column = copy.texels.x + area.x - copy.pixels.x, row = copy.texels.y + area.y - copy.pixels.y;
        blendOver(static_cast<const uint8_t*>(texels) + row * pitch + column * 4, pitch,
                  static_cast<uint8_t*>(image->pixels) + area.y * image->pitch + area.x * 4, image->pitch, area.w,
                  area.h);
    }
    SDL_UnlockTexture(batch->upload);
    batch->copies.clear();
    return true;
}

void Renderer::pushClip(const Rect& designRect) { clips.push_back(intersect(clips.back(), toPixels(designRect))); }

void Renderer::prepare(Texture* texture) {
    if (texture) getUploadOf(*texture);
}

void Renderer::popClip() {
    if (clips.size() <= 1) {
        logWarning("Renderer: popClip without pushClip");
        return;
    }
    clips.pop_back();
}

}  // namespace stage

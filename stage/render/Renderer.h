#pragma once
// The canvas behind every view: maps design coordinates to the pixels of the view's
// viewport and hands quads to SDL_RenderGeometry, one call per run of quads that
// share a texture. Drawing is clipped to the viewport, so the show-all strips stay
// black.
#include <map>
#include <utility>
#include <vector>

#include "stage/core/Canvas.h"

struct SDL_FPoint;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace stage {

class Renderer : public Canvas {
public:
    // `sdlRenderer` is not owned and must outlive this object.
    explicit Renderer(SDL_Renderer* sdlRenderer);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return sdlRenderer; }
    // This renderer's upload of `texture`, made on first use and again after the
    // texture's uploads were invalidated; `mirror` (SDL_RendererFlip bits) asks for one of
    // the picture mirrored. On the thread drawing through this renderer.
    SDL_Texture* getUploadOf(Texture& texture, int mirror = 0);
    // A texture went (any thread): every live renderer destroys its upload of it on its
    // own thread, at its next frame or upload.
    static void forgetTexture(unsigned long long textureSerial);
    // On the thread drawing through this renderer.
    void destroyForgotten();

    // Clears the target to black and maps `design` onto `viewport` (pixels, origin top left).
    void beginFrame(const Rect& viewport, const Size& design);
    // Sends what is still batched.
    void endFrame();

    void drawQuad(Texture* texture, const Vertex (&corners)[4]) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    // Uploads the picture now.
    void prepare(Texture* texture) override;

    // SDL_RenderGeometry calls made since beginFrame.
    int getDrawCallCount() const { return drawCalls; }

private:
    SDL_FPoint toPixels(Vec2 design) const;
    SDL_Rect toPixels(const Rect& design) const;
    bool outsideClip(const SDL_Vertex (&quad)[4]) const;
    // True when the quad is axis-aligned (and now in screen order).
    static bool uprightMirrored(SDL_Vertex (&quad)[4]);
    // The SDL_RendererFlip bits of the picture the quad shows, its texture coordinates
    // turned to read that mirrored picture upright.
    static int unmirror(SDL_Vertex (&quad)[4]);
    void flush();
    void applyClip();

    struct Upload {
        SDL_Texture* texture;  // owned
        unsigned long long generation;
    };

    SDL_Renderer* sdlRenderer;
    unsigned long long serial;
    // By texture serial and mirror; this renderer's thread only.
    std::map<std::pair<unsigned long long, int>, Upload> uploads;
    Rect viewport;
    Size design{1, 1};
    float scale = 1;
    bool software = false;  // SDL's software renderer: mirrored quads draw from mirrored uploads
    Texture* batchTexture = nullptr;  // not owned: only for the length of a batch
    int batchMirror = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Rect> clips;  // pixels; the viewport at the bottom
    int drawCalls = 0;
};

}  // namespace stage

#pragma once
// The canvas behind every view: maps design coordinates to the pixels of the view's
// viewport and hands quads to SDL_RenderGeometry at the end of the frame, one call per
// run of quads that share a texture. Drawing is clipped to the viewport, so the show-all
// strips stay black. A software renderer drawing into an image in memory, which keeps its
// pixels, redraws only the rectangles where a frame differs from the one before.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "stage/core/Canvas.h"
#include "stage/render/OpacityMap.h"

struct SDL_FPoint;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace stage {

class Renderer : public Canvas {
public:
    // `sdlRenderer` is not owned and must outlive this object. `image`, when given, is the
    // picture in memory a software `sdlRenderer` draws into: pictures drawn 1:1 are blended
    // there by our own code, which gives x86's pixels on every processor.
    explicit Renderer(SDL_Renderer* sdlRenderer, SDL_Surface* image = nullptr);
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

    // Maps `design` onto `viewport` (pixels, origin top left) for the quads that follow.
    void beginFrame(const Rect& viewport, const Size& design);
    // Draws the frame's quads over black.
    void endFrame();

    void drawQuad(Texture* texture, const Vertex (&corners)[4]) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    // Uploads the picture now.
    void prepare(Texture* texture) override;

    // SDL_RenderGeometry calls made by the last endFrame.
    int getDrawCallCount() const { return drawCalls; }

private:
    struct Upload {
        SDL_Texture* texture;  // owned
        unsigned long long generation;
        OpacityMap opacity;  // software renderers only
    };
    struct Copy;
    struct Quad;
    struct Batch;

    const Upload* uploadFor(Texture& texture, int mirror);
    SDL_FPoint toPixels(Vec2 design) const;
    SDL_Rect toPixels(const Rect& design) const;
    bool outsideClip(const SDL_Vertex (&quad)[4]) const;
    // True when the quad is axis-aligned (and now in screen order).
    static bool uprightMirrored(SDL_Vertex (&quad)[4]);
    // The SDL_RendererFlip bits of the picture the quad shows, its texture coordinates
    // turned to read that mirrored picture upright.
    static int unmirror(SDL_Vertex (&quad)[4]);
    // The texels SDL reads for an upright quad's picture; false when it reads none.
    static bool texelRect(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight, SDL_Rect& texels);
    // False when the quad's picture does not split into opaque and transparent pieces.
    static bool cutIntoPieces(Quad& quad, const OpacityMap& opacity);
    // False when the whole frame must be drawn; otherwise `damage` holds where it differs.
    bool findDamage();
    void addDamage(const SDL_Rect& rect);
    void mergeDamage();
    bool growDamageOverInexactQuads();
    void drawAll();
    void redraw(const SDL_Rect& area);
    void emit(const Quad& quad, const SDL_Rect& clip);
    // Sends the run going out when what follows cannot join it.
    void startRun(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, bool copies);
    // Adds a quad, or a copy, to the run going out.
    void append(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, const SDL_Vertex (&corners)[4], bool sideways);
    void appendCopy(SDL_Texture* upload, bool opaque, const SDL_Rect& clip, const Copy& copy);
    void flush();
    void drawGeometry();
    void drawCopies();
    // False when the upload's pixels cannot be read.
    bool blendCopies();

    SDL_Renderer* sdlRenderer;
    SDL_Surface* image;
    unsigned long long serial;
    // By texture serial and mirror; this renderer's thread only.
    std::map<std::pair<unsigned long long, int>, Upload> uploads;
    Rect viewport;
    Size design{1, 1};
    float scale = 1;
    bool software = false;  // SDL's software renderer: mirrored quads draw from mirrored uploads
    bool keepsTarget = false;
    std::vector<Quad> quads;      // this frame's, drawn by endFrame
    std::vector<Quad> lastQuads;  // the last frame's, for their pictures and places only
    bool lastDrawn = false;
    Rect lastViewport;
    int targetWidth = 0, targetHeight = 0;
    std::vector<SDL_Rect> damage;
    std::unique_ptr<Batch> batch;  // the run of quads going out next, and the clip SDL holds
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Rect> clips;  // pixels; the viewport at the bottom
    int drawCalls = 0;
};

}  // namespace stage

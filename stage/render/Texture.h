#pragma once
// A decoded picture. The pixels stay in memory as an RGBA surface, so a texture is
// usable with no renderer at all (tests, sheet parsing); each renderer that draws it
// makes and keeps its own upload on its own thread, dropped with the texture or the
// renderer, so views drawing one texture on their threads share nothing but its pixels,
// which a lock guards.
// A program that draws through one renderer may let pictures decoded from files give
// up their own pixels once uploaded (see setKeepsPixels): the sheets then sit in memory
// once, not twice.
#include <atomic>
#include <mutex>
#include <string>

#include "stage/core/Ref.h"
#include "stage/core/Size.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace stage {

class OpacityMap;
class Renderer;

class Texture : public Ref {
public:
    // Decodes a PNG or JPEG at a full path; null and a log line naming the file when it cannot.
    static Texture* createWithFile(const std::string& path);
    // Takes ownership of `surface` (converted to RGBA when it is in another format).
    // `path` is only a name for log lines and the cache.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& path = "");
    // Like createWithSurface, for pixels decoded from the file at `path`, which can be
    // decoded again when they were given up.
    static Texture* createWithDecodedFile(SDL_Surface* surface, const std::string& path);
    // The file decoded into an RGBA surface, or null with a log line. Safe off the main thread.
    static SDL_Surface* decodeFile(const std::string& path);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSize() const { return Size(float(width), float(height)); }
    const std::string& getPath() const { return path; }
    // RGBA32 pixels, owned by the texture; null once given up after an upload.
    SDL_Surface* getSurface() const;
    // Off: textures decoded from files free their pixels after their first upload.
    // On (the default) for tests and tools that read pixels back.
    static void setKeepsPixels(bool value);

    // The upload `renderer` keeps of this texture (mirrored as Renderer::getUploadOf
    // says), made on first use; null with a log line if the renderer refuses it. Called on the thread that draws through
    // `renderer`, while the texture is kept alive by the main thread.
    SDL_Texture* getTextureFor(Renderer& renderer, int mirror = 0);
    // Makes every renderer upload again, e.g. after the pixels were changed in place.
    // Main thread, and never while a submitted frame still draws this texture.
    void invalidateUploads() { ++generation; }

    // Tells textures apart for the renderers' uploads, even when one reuses a dead one's address.
    unsigned long long getSerial() const { return serial; }
    // Changes with every invalidateUploads().
    unsigned long long getGeneration() const { return generation.load(); }
    // A new SDL texture of the pixels in `renderer`, decoding them again if they were
    // given up; null with a log line when it cannot. Any render thread. `mirror`
    // (SDL_RendererFlip bits) turns the picture about its middle column and/or row.
    // `opacity`, when given (a software renderer), is set to where the uploaded picture is
    // opaque, and the upload's pixels may be read back by locking it.
    SDL_Texture* upload(SDL_Renderer* renderer, int mirror = 0, OpacityMap* opacity = nullptr);

private:
    Texture(SDL_Surface* surface, const std::string& path);
    ~Texture() override;

    mutable std::mutex pixelsMutex;  // guards `surface`, which render threads may give up
    SDL_Surface* surface;            // owned; null once given up
    std::string path;
    bool decodedFromFile = false;
    int width, height;
    unsigned long long serial;
    std::atomic<unsigned long long> generation{0};
};

}  // namespace stage

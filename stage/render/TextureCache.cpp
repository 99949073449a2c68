#include "stage/render/TextureCache.h"

#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "stage/core/SceneManager.h"
#include "stage/platform/CurrentService.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"

namespace stage {

TextureCache& TextureCache::getInstance() { return CurrentService<TextureCache>::get(); }

namespace {

// Frees the decoded pixels if the main thread never takes them (e.g. a reset drops the task).
struct Decoded {
    SDL_Surface* surface = nullptr;
    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded() { SDL_FreeSurface(surface); }
    SDL_Surface* take() { return std::exchange(surface, nullptr); }
};

}  // namespace

// The loader thread decodes with SDL_image, set up here on the main thread so the
// loader never races to do it.
TextureCache::TextureCache(SceneManager& givenScenes) : scenes(givenScenes) { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        requests.clear();
    }
    wake.notify_one();
    if (loader.joinable()) loader.join();
}

Texture* TextureCache::getTexture(const std::string& name) {
    std::string path = FileLocator::getInstance().fullPathFor(name);
    if (path.empty()) {
        logWarning("TextureCache: cannot find \"%s\"", name.c_str());
        return nullptr;
    }
    auto found = textures.find(path);
    if (found != textures.end()) return found->second.get();
    Texture* texture = Texture::createWithFile(path);
    if (texture) textures[path] = texture;
    return texture;
}

Texture* TextureCache::getCachedTexture(const std::string& name) const {
    auto found = textures.find(FileLocator::getInstance().fullPathFor(name));
    return found == textures.end() ? nullptr : found->second.get();
}

void TextureCache::loadTextureAsync(const std::string& name, std::function<void(Texture*)> done) {
    Request request{FileLocator::getInstance().fullPathFor(name), std::move(done)};
    // Still handed back through the loader, so every completion arrives the same way.
    if (request.path.empty()) logWarning("TextureCache: cannot find \"%s\"", name.c_str());
    std::lock_guard lock(mutex);
    if (!loader.joinable()) loader = std::thread([this] { loaderMain(); });
    requests.push_back(std::move(request));
    wake.notify_one();
}

void TextureCache::loaderMain() {
    for (;;) {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !requests.empty(); });
        if (stopping) break;
        auto request = std::make_shared<Request>(std::move(requests.front()));
        requests.pop_front();
        ++inFlight;
        lock.unlock();

        auto decoded = std::make_shared<Decoded>();
        if (!request->path.empty()) decoded->surface = Texture::decodeFile(request->path);
        scenes.runOnMainThread([this, request, decoded] { finishLoad(*request, decoded->take()); });

        lock.lock();
        --inFlight;
        idle.notify_all();
    }
    // SDL keeps an error text per thread, which a thread it did not make must free.
    SDL_TLSCleanup();
}

void TextureCache::finishLoad(const Request& request, SDL_Surface* surface) {
    Texture* texture = nullptr;
    auto found = textures.find(request.path);
    if (found != textures.end()) {
        SDL_FreeSurface(surface);
        texture = found->second.get();
    } else if (surface) {
        texture = Texture::createWithDecodedFile(surface, request.path);
        if (texture) textures[request.path] = texture;
        // A sheet loaded ahead is uploaded with the next frame, so its decoded pixels
        // go then, not when a later screen first draws it, by which time the samples
        // fill memory and the pixels and their upload would meet at the peak.
        if (texture && scenes.getView()) scenes.getView()->prepareTexture(texture);
    }
    if (request.done) request.done(texture);
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return requests.empty() && inFlight == 0; });
}

void TextureCache::removeTexture(const std::string& name) {
    textures.erase(FileLocator::getInstance().fullPathFor(name));
}

void TextureCache::removeAll() { textures.clear(); }

}  // namespace stage

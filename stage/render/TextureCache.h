#pragma once
// Textures by full path, shared by everyone who asks for the same file; names are
// resolved through the file locator. Asynchronous loads decode on one loader thread;
// their completions run on the main thread during a later SceneManager::step, in the
// order the decodes finish.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "stage/core/RefPtr.h"
#include "stage/render/Texture.h"

namespace stage {

class SceneManager;

class TextureCache {
public:
    // The current stage's (see Stage).
    static TextureCache& getInstance();
    // Completions are handed to `scenes` (not owned), whose step runs them.
    explicit TextureCache(SceneManager& scenes);
    // Waits for the decode in progress, drops the requests still queued.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture, or the file decoded now; null with a log line naming the file.
    Texture* getTexture(const std::string& name);
    // Only what is cached already; null otherwise.
    Texture* getCachedTexture(const std::string& name) const;
    // `done` is called on the main thread with the texture, or with null when the file
    // cannot be found or decoded (logged).
    void loadTextureAsync(const std::string& name, std::function<void(Texture*)> done);
    // Blocks until every requested decode has been handed to the main thread; the
    // completions themselves run in the next step.
    void waitForAsyncLoads();

    // The cache lets go of the file's texture; whoever still draws it keeps it alive.
    void removeTexture(const std::string& name);
    void removeAll();
    size_t getCachedCount() const { return textures.size(); }

private:
    struct Request {
        std::string path;  // resolved; empty when not found
        std::function<void(Texture*)> done;
    };

    void loaderMain();
    // Main thread: caches what the loader decoded and calls the completion.
    void finishLoad(const Request& request, SDL_Surface* surface);

    SceneManager& scenes;
    std::map<std::string, RefPtr<Texture>> textures;  // by full path; main thread only
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Request> requests;
    int inFlight = 0;  // requests taken by the loader and not yet handed back
    bool stopping = false;
    std::thread loader;  // started on the first asynchronous load; runs until the cache goes
};

}  // namespace stage

#pragma once
// The engine's services for one run of an app: scene manager (with its scheduler and
// action manager), event dispatcher, texture and sprite-frame caches, font library,
// file locator, preference store, text entry, the autorelease pool and the sound player
// it plays through. The program makes a stage, owns it and ends it; the getInstance()
// accessors of those services answer for the current stage, which is the one made last
// unless another was made current. Without any stage, the first accessor call makes a
// process default, which is never ended (nodes freed at exit still unregister from it).
// Stages end in the reverse order they were made. This file installs that default's maker
// before main, and the `stage_runtime` target brings it into every program linking it, so
// the default is there for one that makes no stage. Main thread only.
#include <memory>

namespace stage {

class AutoreleasePool;
class EventDispatcher;
class FileLocator;
class FontLibrary;
class PreferenceStore;
class SceneManager;
class SoundPlayer;
class SpriteFrameCache;
class TextInput;
class TextureCache;

class Stage {
public:
    // Becomes the current stage.
    Stage();
    // Ends its scenes and nodes, then its services; the stage that was current when
    // this one was made is current again.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static Stage& getCurrent();
    // Puts its services in as the ones the getInstance() accessors answer with.
    void makeCurrent();
    bool isCurrent() const { return current == this; }

    SceneManager& getSceneManager() { return *sceneManager; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher; }
    // Made on first use: they start SDL_image, SDL_ttf and fontconfig.
    TextureCache& getTextureCache();
    FontLibrary& getFontLibrary();
    SpriteFrameCache& getSpriteFrameCache() { return *spriteFrameCache; }
    FileLocator& getFileLocator() { return *fileLocator; }
    PreferenceStore& getPreferenceStore() { return *preferenceStore; }
    TextInput& getTextInput() { return *textInput; }
    AutoreleasePool& getAutoreleasePool() { return *autoreleasePool; }
    // The installed player, or the process's SDL_mixer player.
    SoundPlayer& getSoundPlayer();
    // Not owned; null restores the SDL_mixer player.
    void setSoundPlayer(SoundPlayer* player) { soundPlayer = player; }

private:
    // Installs `stage`'s services in every accessor, or none for null.
    static void install(Stage* stage);
    SoundPlayer*& installedSoundPlayer() { return soundPlayer; }

    static Stage* current;

    Stage* previous;
    // In the order they are made; the members below need the ones above.
    std::unique_ptr<AutoreleasePool> autoreleasePool;
    std::unique_ptr<FileLocator> fileLocator;
    std::unique_ptr<PreferenceStore> preferenceStore;
    std::unique_ptr<SceneManager> sceneManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache;
    std::unique_ptr<FontLibrary> fontLibrary;
    std::unique_ptr<TextInput> textInput;
    SoundPlayer* soundPlayer = nullptr;  // not owned
};

}  // namespace stage

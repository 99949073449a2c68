#include "stage/runtime/Stage.h"

#include "stage/core/AutoreleasePool.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/CurrentService.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/FontLibrary.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/ui/TextInput.h"

namespace stage {

Stage* Stage::current = nullptr;

// Installed before main, so that an accessor asked before any stage is made finds the
// maker. stage_runtime's link options name it, which brings this file into every program
// linking the runtime, whether or not it makes a stage.
extern "C" const bool stageProcessDefaultInstalled = (ProcessDefault::setMaker([] { Stage::getCurrent(); }), true);

namespace {

template <class Service, Service& (Stage::*get)()>
void installService(Stage* stage) {
    auto source = [](void* owner) -> Service& { return (static_cast<Stage*>(owner)->*get)(); };
    CurrentService<Service>::set(stage ? +source : nullptr, stage);
}

}  // namespace

Stage::Stage()
    : previous(current),
      autoreleasePool(std::make_unique<AutoreleasePool>()),
      fileLocator(std::make_unique<FileLocator>()),
      preferenceStore(std::make_unique<PreferenceStore>()),
      sceneManager(std::make_unique<SceneManager>()),
      eventDispatcher(std::make_unique<EventDispatcher>()),
      spriteFrameCache(std::make_unique<SpriteFrameCache>()),
      textInput(std::make_unique<TextInput>()) {
    sceneManager->setEventDispatcher(*eventDispatcher, *eventDispatcher);
    makeCurrent();
}

// Current while it ends, so that what its nodes let go of on their way out lands in its
// own pool: first what holds nodes and pictures, then the services they unregister from.
Stage::~Stage() {
    makeCurrent();
    textureCache.reset();
    sceneManager->reset();
    spriteFrameCache.reset();
    autoreleasePool->drain();
    textInput.reset();
    fontLibrary.reset();
    sceneManager.reset();
    eventDispatcher.reset();
    preferenceStore.reset();
    fileLocator.reset();
    autoreleasePool.reset();
    current = previous;
    install(previous);
}

void Stage::makeCurrent() {
    current = this;
    install(this);
}

void Stage::install(Stage* stage) {
    installService<AutoreleasePool, &Stage::getAutoreleasePool>(stage);
    installService<FileLocator, &Stage::getFileLocator>(stage);
    installService<PreferenceStore, &Stage::getPreferenceStore>(stage);
    installService<SceneManager, &Stage::getSceneManager>(stage);
    installService<TextureCache, &Stage::getTextureCache>(stage);
    installService<SpriteFrameCache, &Stage::getSpriteFrameCache>(stage);
    installService<FontLibrary, &Stage::getFontLibrary>(stage);
    installService<TextInput, &Stage::getTextInput>(stage);
    installService<SoundPlayer*, &Stage::installedSoundPlayer>(stage);
}

Stage& Stage::getCurrent() {
    if (!current) new Stage();
    return *current;
}

TextureCache& Stage::getTextureCache() {
    if (!textureCache) textureCache = std::make_unique<TextureCache>(*sceneManager);
    return *textureCache;
}

FontLibrary& Stage::getFontLibrary() {
    if (!fontLibrary) fontLibrary = std::make_unique<FontLibrary>();
    return *fontLibrary;
}

SoundPlayer& Stage::getSoundPlayer() { return soundPlayer ? *soundPlayer : MixerSoundPlayer::getDefault(); }

}  // namespace stage

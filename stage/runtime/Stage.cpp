#include "stage/runtime/Stage.h"

#include "stage/core/AutoreleasePool.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/FontLibrary.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/ui/TextInput.h"

namespace stage {

Stage* Stage::current = nullptr;

Stage::Stage()
    : previous(current),
      autoreleasePool(std::make_unique<AutoreleasePool>()),
      fileLocator(std::make_unique<FileLocator>()),
      preferenceStore(std::make_unique<PreferenceStore>()),
      sceneManager(std::make_unique<SceneManager>()),
      eventDispatcher(std::make_unique<EventDispatcher>(*sceneManager)),
      spriteFrameCache(std::make_unique<SpriteFrameCache>()),
      textInput(std::make_unique<TextInput>()) {
    sceneManager->setEventDispatcher(*eventDispatcher, *eventDispatcher);
    current = this;
}

// Current while it ends, so the nodes going unregister from this stage's services:
// first what holds nodes and pictures, then the services they unregister from.
Stage::~Stage() {
    current = this;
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

// The services' accessors, here so that no module below this one depends on the stage.
AutoreleasePool& AutoreleasePool::getInstance() { return Stage::getCurrent().getAutoreleasePool(); }
FileLocator& FileLocator::getInstance() { return Stage::getCurrent().getFileLocator(); }
PreferenceStore& PreferenceStore::getInstance() { return Stage::getCurrent().getPreferenceStore(); }
SceneManager& SceneManager::getInstance() { return Stage::getCurrent().getSceneManager(); }
TextureCache& TextureCache::getInstance() { return Stage::getCurrent().getTextureCache(); }
SpriteFrameCache& SpriteFrameCache::getInstance() { return Stage::getCurrent().getSpriteFrameCache(); }
FontLibrary& FontLibrary::getInstance() { return Stage::getCurrent().getFontLibrary(); }
TextInput& TextInput::getInstance() { return Stage::getCurrent().getTextInput(); }
SoundPlayer& SoundPlayer::getInstance() { return Stage::getCurrent().getSoundPlayer(); }
void SoundPlayer::setInstance(SoundPlayer* player) { Stage::getCurrent().setSoundPlayer(player); }

}  // namespace stage

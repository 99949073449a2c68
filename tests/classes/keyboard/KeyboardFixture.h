#pragma once
// A running scene, a recording sound player, preferences kept in memory and the key
// sheet of KeySheet.h.
#include <gtest/gtest.h>

#include "Classes/Sprite/PianoKey.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "KeySheet.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/PreferenceStore.h"

class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager().reset();
        stage::PreferenceStore::getInstance().setFilePath("");
        // Anything but 1, so a press that skips setting the effect volume shows.
        sound.setEffectsVolume(0.25f);
        stage::SoundPlayer::setInstance(&sound);
        keysheet::addFrames();
        scene = stage::Scene::create();
        manager().runWithScene(scene);
        manager().step(0);
    }
    void TearDown() override {
        manager().reset();
        stage::SoundPlayer::setInstance(nullptr);
        stage::SpriteFrameCache::getInstance().removeAll();
    }

    static stage::SceneManager& manager() { return stage::SceneManager::getInstance(); }
    static stage::EventDispatcher& dispatcher() { return manager().getEventDispatcher(); }

    // A built keyboard on the running scene.
    PianoKeyLayer* addKeyboard() {
        PianoKeyLayer* layer = PianoKeyLayer::create();
        keysheet::configure(layer);
        layer->addPianoKey();
        scene->addChild(layer);
        return layer;
    }
    static PianoKey* key(PianoKeyLayer* layer, int index) {
        return static_cast<PianoKey*>(layer->getKeyNode()->getChildByTag(index));
    }

    RecordingSoundPlayer sound;
    stage::Scene* scene = nullptr;
};

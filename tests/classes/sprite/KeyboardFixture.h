#pragma once
// A running scene, a recording sound player, preferences kept in memory and the key
// sheet of KeySheet.h, on a stage of the test's own.
#include "Classes/Sprite/PianoKey.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "KeySheet.h"
#include "stage/core/Scene.h"
#include "stage/input/EventDispatcher.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/StageFixture.h"

class KeyboardFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Anything but 1, so a press that skips setting the effect volume shows.
        sound.setEffectsVolume(0.25f);
        stage::SoundPlayer::setInstance(&sound);
        keysheet::addFrames();
        scene = runScene();
    }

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

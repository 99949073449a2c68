#include "Classes/Sprite/PianoKeyLayer.h"

#include <algorithm>

#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "Classes/Sprite/PianoKey.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/NoteListener.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/platform/Log.h"
#include "stage/render/Label.h"

namespace {

// The white keys stand at this pitch; the keyboard's width assumes pictures this wide.
constexpr float kWhiteKeyPitch = 134;
constexpr float kBaseWidth = kWhiteKeyPitch * kWhiteKeyCount;
constexpr int kLabelTag = 777;
// MIDI's controller numbers.
constexpr int kSustainController = 64;
constexpr int kAllNotesOffController = 123;

}  // namespace

PianoKeyLayer* PianoKeyLayer::create() { return initialised(new PianoKeyLayer()); }

bool PianoKeyLayer::init() {
    if (!Layer::init()) return false;
    stage::TouchAllAtOnceListener* listener = stage::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<stage::Touch*>& touches) { onTouchesBegan(touches); };
    listener->onTouchesMoved = [this](const std::vector<stage::Touch*>& touches) { onTouchesMoved(touches); };
    listener->onTouchesEnded = [this](const std::vector<stage::Touch*>& touches) { onTouchesEnded(touches); };
    listener->onTouchesCancelled = [this](const std::vector<stage::Touch*>& touches) { onTouchesCancelled(touches); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
    return true;
}

// --- building --------------------------------------------------------------------------

void PianoKeyLayer::addPianoKey() {
    keyNode = stage::Node::create();
    keyNode->setPosition(0, 0);
    keyNode->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    addChild(keyNode.get());
    keyNodeSizeX = baseWidth = kBaseWidth;

    std::vector<float> rightEdges(kWhiteKeyCount);
    for (int i = 0; i < kWhiteKeyCount; ++i) addWhiteKey(i, rightEdges);
    for (int j = 0; j < kBlackKeyCount; ++j) addBlackKey(j, rightEdges);
    std::reverse(keys.begin(), keys.end());
}

void PianoKeyLayer::addWhiteKey(int index, std::vector<float>& rightEdges) {
    float x = kWhiteKeyPitch * index;
    // Without its picture a key is left out; its neighbours' black keys still need an edge.
    rightEdges[index] = x + kWhiteKeyPitch;
    int shape = whiteKeyShapes[index];
    PianoKey* key = PianoKey::createWithSpriteFrameName(normalNameFor(shape), selectNameFor(shape), index);
    if (!key) {
        stage::logWarning("PianoKeyLayer: white key %d (%s) left out, its picture is missing", index,
                          keyNoteNames[index]);
        return;
    }
    stage::Label* label = stage::Label::createWithSystemFont(keyNoteNames[index], "Arial", 35);
    label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    label->setColor(stage::Color3B::black);
    label->setTag(kLabelTag);
    key->setText(label);
    key->setTextVisable(UserData::getInstance()->getTextVist());

    key->setStyle(PianoKey::white);
    key->setAnchorPoint(stage::Vec2(0, 0));
    keyNode->addChild(key);
    key->setTag(index);
    key->setPosition(x, 0);
    rightEdges[index] = x + key->getContentSize().width;
    keys.emplace_back(key);
}

void PianoKeyLayer::addBlackKey(int number, const std::vector<float>& rightEdges) {
    int index = kWhiteKeyCount + number;
    PianoKey* key = PianoKey::createWithSpriteFrameName(normalNameB, selectNameB, index);
    if (!key) {
        stage::logWarning("PianoKeyLayer: black key %d left out, its picture is missing", index);
        return;
    }
    key->setAnchorPoint(stage::Vec2(0.5f, 0));
    keyNode->addChild(key);
    key->setTag(index);
    key->setStyle(PianoKey::black);
    key->setPosition(rightEdges[blackKeySlots[number]], blackKeyPosY);
    keys.emplace_back(key);
}

const std::string& PianoKeyLayer::normalNameFor(int shape) const {
    switch (shape) {
        case 1: return normalName1;
        case 2: return normalName2;
        case 3: return normalName3;
        default: return normalName4;
    }
}

const std::string& PianoKeyLayer::selectNameFor(int shape) const {
    switch (shape) {
        case 1: return selectName1;
        case 2: return selectName2;
        case 3: return selectName3;
        default: return selectName4;
    }
}

// --- pan, zoom, labels -----------------------------------------------------------------

void PianoKeyLayer::setKeyNodeScale(float scale) {
    if (!keyNode) return;
    keyNode->setScaleX(scale);
    keyNodeSizeX = baseWidth * scale;
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (stage::Label* label = key->getText()) label->setScaleY(scale);
}

void PianoKeyLayer::setKeyNodePos(stage::Vec2 position) {
    if (keyNode) keyNode->setPosition(position);
}

void PianoKeyLayer::setTextVist(bool visible) {
    for (const stage::RefPtr<PianoKey>& key : keys) key->setTextVisable(visible);
}

void PianoKeyLayer::setTextFlippedX(bool flipped) {
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (stage::Label* label = key->getText()) label->setScaleX(flipped ? -1.0f : 1.0f);
}

// --- notes from outside ----------------------------------------------------------------

PianoKey* PianoKeyLayer::findKey(int keyIndex) const {
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (key->getTag() == keyIndex) return key.get();
    return nullptr;
}

bool PianoKeyLayer::pressKey(int keyIndex, float gain, PianoKey::Holder holder) {
    PianoKey* key = findKey(keyIndex);
    return key && key->pressWithoutTouch(holder, gain);
}

bool PianoKeyLayer::releaseKey(int keyIndex, PianoKey::Holder holder) {
    PianoKey* key = findKey(keyIndex);
    return key && key->releaseWithoutTouch(holder);
}

void PianoKeyLayer::listenForNotes() {
    stage::NoteListener* listener = stage::NoteListener::create();
    listener->onNoteOn = [this](int note, int velocity) {
        pressKey(KeyNotes::keyOfNote(note), NoteVelocity::getGain(velocity), PianoKey::Holder::notes);
    };
    listener->onNoteOff = [this](int note) { releaseKey(KeyNotes::keyOfNote(note), PianoKey::Holder::notes); };
    listener->onControlChange = [this](int controller, int value) { controlNotes(controller, value); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
}

void PianoKeyLayer::controlNotes(int controller, int value) {
    if (controller == kSustainController) Damper::getInstance()->setSustain(Damper::SustainSource::Midi, value >= 64);
    if (controller == kAllNotesOffController)
        for (const stage::RefPtr<PianoKey>& key : keys) key->releaseWithoutTouch(PianoKey::Holder::notes);
}

void PianoKeyLayer::onExit() {
    pressedKeys.clear();
    for (const stage::RefPtr<PianoKey>& key : keys) key->releaseHold();
    Layer::onExit();
}

// --- touches ---------------------------------------------------------------------------

void PianoKeyLayer::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 position = keyNode->convertTouchToNodeSpace(touch);
        PianoKey* key = takeKey(&PianoKey::touchesBegin, position, touch->getId());
        if (!key) continue;
        stage::log("break");
        pressedKeys.emplace_back(key);
    }
}

void PianoKeyLayer::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    for (stage::Touch* touch : touches) moveTouch(touch);
}

void PianoKeyLayer::moveTouch(stage::Touch* touch) {
    stage::Vec2 position = keyNode->convertTouchToNodeSpace(touch);
    int touchId = touch->getId();
    PianoKey* key = isHeldKeyUnder(position, touchId) ? nullptr : takeKey(&PianoKey::touchesMove, position, touchId);
    // The new key already sounds. Keys the finger has left let go in the same event, also
    // while it rests on another key it holds; a key whose picture it is still on stays down.
    for (const stage::RefPtr<PianoKey>& held : pressedKeys)
        if (held->getTouchesId() == touchId && !held->getBoundingBox().containsPoint(position))
            held->touchesMove(position, touchId);
    std::erase_if(pressedKeys, [](const stage::RefPtr<PianoKey>& held) { return !held->isSelected(); });
    if (key) pressedKeys.emplace_back(key);
}

// Anywhere on the picture keeps the key, not just its hit area: a finger wobbling
// at an edge does not retrigger it.
bool PianoKeyLayer::isHeldKeyUnder(stage::Vec2 position, int touchId) const {
    return std::any_of(pressedKeys.begin(), pressedKeys.end(), [&](const stage::RefPtr<PianoKey>& key) {
        return key->getTouchesId() == touchId && key->getBoundingBox().containsPoint(position);
    });
}

// The first key in hit order that the decision gives to the finger. A held key the
// finger is on hides the keys beneath it: passing over it would sound the white key
// under another finger's black one.
PianoKey* PianoKeyLayer::takeKey(bool (PianoKey::*decision)(stage::Vec2, int), stage::Vec2 position,
                                 int touchId) const {
    for (const stage::RefPtr<PianoKey>& key : keys) {
        if ((key.get()->*decision)(position, touchId)) return key.get();
        if (key->isSelected() && isOnKey(*key, position)) return nullptr;
    }
    return nullptr;
}

// Where a finger can be while it holds the key: the picture, and the hit area, which
// reaches a little above the picture's top.
bool PianoKeyLayer::isOnKey(const PianoKey& key, stage::Vec2 position) {
    return key.getBoundingBox().containsPoint(position) || key.getHitArea().containsPoint(position);
}

void PianoKeyLayer::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 position = keyNode->convertTouchToNodeSpace(touch);
        int touchId = touch->getId();
        std::erase_if(pressedKeys, [&](const stage::RefPtr<PianoKey>& key) { return key->getTouchesId() == touchId; });
        for (const stage::RefPtr<PianoKey>& key : keys) key->touchesEnd(position, touchId);
    }
}

void PianoKeyLayer::onTouchesCancelled(const std::vector<stage::Touch*>& touches) { onTouchesEnded(touches); }

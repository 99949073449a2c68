#include "Classes/Sprite/PianoKeyLayer.h"

#include <algorithm>

#include "Classes/Settings/ProgramSettings.h"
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
constexpr float kMaxControlValue = 127;
constexpr int kAllNotesOffController = 123;

}  // namespace

PianoKeyLayer* PianoKeyLayer::create() { return initialised(new PianoKeyLayer()); }

PianoKeyLayer::~PianoKeyLayer() {
    // A key kept beyond its keyboard asks it nothing more.
    if (services) services->successor = nullptr;
}

bool PianoKeyLayer::init() {
    if (!Layer::init()) return false;
    services = std::make_shared<KeyServices>(KeyServices::current());
    services->successor = [this](const PianoKey& key, int leaving) { return findRestingFinger(key, leaving); };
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

    // The white keys go first because each black key is placed on a right edge they fill in.
    std::vector<float> rightEdges(kWhiteKeyCount);
    for (int i = 0; i < kWhiteKeyCount; ++i) addWhiteKey(i, rightEdges);
    for (int j = 0; j < kBlackKeyCount; ++j) addBlackKey(j, rightEdges);
    // Puts the black keys ahead of the white ones in hit order, since a black key overlaps its
    // white neighbours and must be asked first. A key's place in the list is therefore not its
    // index.
    std::reverse(keys.begin(), keys.end());
}

void PianoKeyLayer::addWhiteKey(int index, std::vector<float>& rightEdges) {
    float x = kWhiteKeyPitch * static_cast<float>(index);
    // Without its picture a key is left out; its neighbours' black keys still need an edge.
    rightEdges[static_cast<size_t>(index)] = x + kWhiteKeyPitch;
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
    key->setServices(services);
    key->setAnchorPoint(stage::Vec2(0, 0));
    keyNode->addChild(key);
    key->setTag(index);
    key->setPosition(x, 0);
    rightEdges[static_cast<size_t>(index)] = x + key->getContentSize().width;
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
    key->setServices(services);
    key->setPosition(rightEdges[static_cast<size_t>(blackKeySlots[number])], blackKeyPosY);
    keys.emplace_back(key);
}

const std::string& PianoKeyLayer::normalNameFor(int shape) const {
    // Takes a number from whiteKeyShapes; 4, the key with no black neighbour, falls to the
    // default.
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
    // The node stretches its labels across only, so the same factor upwards keeps the letters in
    // proportion: at 0.5 both directions shrink by half.
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (stage::Label* label = key->getText()) label->setScaleY(scale);
}

void PianoKeyLayer::setKeyNodePos(stage::Vec2 point) {
    if (keyNode) keyNode->setPosition(point);
}

void PianoKeyLayer::setTextVist(bool shown) {
    for (const stage::RefPtr<PianoKey>& key : keys) key->setTextVisable(shown);
}

void PianoKeyLayer::setTextFlippedX(bool flipped) {
    // Sets only the label's horizontal scale, leaving the vertical one setKeyNodeScale() chose.
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (stage::Label* label = key->getText()) label->setScaleX(flipped ? -1.0f : 1.0f);
}

// --- notes from outside ----------------------------------------------------------------

PianoKey* PianoKeyLayer::findKey(int keyIndex) const {
    // Searched by tag because the list is reversed and may lack keys whose pictures were missing.
    // A note beyond the keyboard arrives as -1, matches no tag and is dropped.
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (key->getTag() == keyIndex) return key.get();
    return nullptr;
}

bool PianoKeyLayer::pressKey(const KeyPress& press) {
    PianoKey* key = findKey(press.keyIndex);
    return key && key->pressWithoutTouch(press);
}

bool PianoKeyLayer::releaseKey(int keyIndex, KeyPress::Source source) {
    PianoKey* key = findKey(keyIndex);
    if (!key || !key->releaseWithoutTouch(source)) return false;
    listFingerHeldKeys();
    return true;
}

void PianoKeyLayer::setChannel(int channel) { services->channel = channel; }

void PianoKeyLayer::listenForNotes(unsigned channels) {
    noteChannels = channels;
    stage::NoteListener* listener = stage::NoteListener::create();
    listener->onNoteOn = [this](int note, int velocity, int channel) {
        if (!takesChannel(channel)) return;
        pressKey({KeyNotes::keyOfNote(note), NoteVelocity::getGain(velocity), velocity, 0, KeyPress::Source::midiNote});
    };
    listener->onNoteOff = [this](int note, int channel) {
        if (takesChannel(channel)) releaseKey(KeyNotes::keyOfNote(note), KeyPress::Source::midiNote);
    };
    listener->onControlChange = [this](int controller, int value) { controlNotes(controller, value); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
}

bool PianoKeyLayer::takesChannel(int channel) const {
    return channel >= 0 && channel < 16 && (noteChannels & (1u << channel)) != 0;
}

void PianoKeyLayer::controlNotes(int controller, int value) {
    if (controller == kSustainController)
        Damper::getInstance()->setSustainDepth(Damper::SustainSource::Midi, float(value) / kMaxControlValue);
    if (controller == kAllNotesOffController)
        for (const stage::RefPtr<PianoKey>& key : keys) key->releaseAllWithoutTouch(KeyPress::Source::midiNote);
    listFingerHeldKeys();
}

void PianoKeyLayer::onExit() {
    pressedKeys.clear();
    fingers.clear();
    for (const stage::RefPtr<PianoKey>& key : keys) key->releaseHold();
    Layer::onExit();
}

// --- touches ---------------------------------------------------------------------------

void PianoKeyLayer::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 point = keyNode->convertTouchToNodeSpace(touch);
        placeFinger(touch->getId(), point);
        PianoKey* key = takeKey(&PianoKey::touchesBegin, point, touch->getId(), touch->getPressure());
        if (!key) continue;
        stage::log("break");
        pressedKeys.emplace_back(key);
    }
}

void PianoKeyLayer::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    const bool glideFill = services->settings->getGlideFill();
    for (stage::Touch* touch : touches) moveTouch(*touch, glideFill);
}

// Touches are reported some 60 times a second, and a quick glide crosses several keys
// between two reports: followed along its way, it plays each of them in turn. The way
// starts where the keys last judged the finger, pan or no pan since.
void PianoKeyLayer::moveTouch(const stage::Touch& touch, bool glideFill) {
    stage::Vec2 to = keyNode->convertToNodeSpace(touch.getLocation());
    auto finger = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == touch.getId(); });
    if (glideFill && finger != fingers.end()) {
        for (stage::Vec2 step : stepsBetween(finger->at, to)) slideTo(step, touch.getId(), touch.getPressure());
    }
    slideTo(to, touch.getId(), touch.getPressure());
    placeFinger(touch.getId(), to);
}

void PianoKeyLayer::placeFinger(int touchId, stage::Vec2 at) {
    auto finger = std::find_if(fingers.begin(), fingers.end(), [touchId](const Finger& f) { return f.id == touchId; });
    if (finger == fingers.end())
        fingers.push_back({touchId, at});
    else
        finger->at = at;
}

namespace {

// Where the way from `from` to `to` (t = 0 to 1) enters and leaves `area`, strictly
// between its ends.
void addCrossings(const stage::Rect& area, stage::Vec2 from, stage::Vec2 to, std::vector<float>& cuts) {
    const float way[2] = {to.x - from.x, to.y - from.y};
    const float low[2] = {area.origin.x - from.x, area.origin.y - from.y};
    const float high[2] = {low[0] + area.size.width, low[1] + area.size.height};
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (way[axis] == 0) {
            if (low[axis] > 0 || high[axis] < 0) return;
            continue;
        }
        float a = low[axis] / way[axis], b = high[axis] / way[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) return;
    }
    if (enter > 0) cuts.push_back(enter);
    if (leave < 1) cuts.push_back(leave);
}

}  // namespace

// Every rule of a move asks only which pictures and hit areas hold the finger's point, so
// one point per stretch between their edges stands for the whole stretch. The last
// stretch is the one `to` itself stands for.
std::vector<stage::Vec2> PianoKeyLayer::stepsBetween(stage::Vec2 from, stage::Vec2 to) const {
    std::vector<float> cuts;
    for (const stage::RefPtr<PianoKey>& key : keys) {
        addCrossings(key->getBoundingBox(), from, to, cuts);
        addCrossings(key->getHitArea(), from, to, cuts);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<stage::Vec2> steps;
    float last = 0;
    for (float cut : cuts) {
        if (cut <= last) continue;
        float t = (last + cut) / 2;
        steps.emplace_back(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        last = cut;
    }
    return steps;
}

void PianoKeyLayer::slideTo(stage::Vec2 at, int touchId, float pressure) {
    PianoKey* key = isHeldKeyUnder(at, touchId) ? nullptr : takeKey(&PianoKey::touchesMove, at, touchId, pressure);
    // The new key already sounds. Keys the finger has left let go in the same event, also
    // while it rests on another key it holds; a key whose picture it is still on stays down.
    for (const stage::RefPtr<PianoKey>& held : pressedKeys)
        if (held->getTouchesId() == touchId && !held->getBoundingBox().containsPoint(at))
            held->touchesMove(at, touchId, pressure);
    std::erase_if(pressedKeys, [](const stage::RefPtr<PianoKey>& held) { return held->getTouchesId() == -1; });
    if (key) pressedKeys.emplace_back(key);
}

// Anywhere on the picture keeps the key, not just its hit area: a finger wobbling
// at an edge does not retrigger it.
bool PianoKeyLayer::isHeldKeyUnder(stage::Vec2 point, int touchId) const {
    return std::any_of(pressedKeys.begin(), pressedKeys.end(), [&](const stage::RefPtr<PianoKey>& key) {
        return key->getTouchesId() == touchId && key->getBoundingBox().containsPoint(point);
    });
}

// The first key in hit order that the decision gives to the finger. A held key the
// finger is on hides the keys beneath it: passing over it would sound the white key
// under another finger's black one.
PianoKey* PianoKeyLayer::takeKey(bool (PianoKey::*decision)(stage::Vec2, int, float), stage::Vec2 point, int touchId,
                                 float pressure) const {
    for (const stage::RefPtr<PianoKey>& key : keys) {
        if ((key.get()->*decision)(point, touchId, pressure)) return key.get();
        if (key->isSelected() && isOnKey(*key, point)) return nullptr;
    }
    return nullptr;
}

// Where a finger can be while it holds the key: the picture, and the hit area, which
// reaches a little above the picture's top.
bool PianoKeyLayer::isOnKey(const PianoKey& key, stage::Vec2 position) {
    return key.getBoundingBox().containsPoint(position) || key.getHitArea().containsPoint(position);
}

// The finger must be on this key and not on a key over it: one resting on a black key
// does not take the white key beneath.
int PianoKeyLayer::findRestingFinger(const PianoKey& key, int leaving) const {
    for (const auto& [id, at] : fingers) {
        if (id == leaving || holdsAKey(id)) continue;
        const stage::Vec2 point = at;
        auto top = std::find_if(keys.begin(), keys.end(),
                                [&](const stage::RefPtr<PianoKey>& over) { return isOnKey(*over, point); });
        if (top != keys.end() && top->get() == &key) return id;
    }
    return -1;
}

bool PianoKeyLayer::holdsAKey(int touchId) const {
    return std::any_of(keys.begin(), keys.end(),
                       [touchId](const stage::RefPtr<PianoKey>& key) { return key->getTouchesId() == touchId; });
}

void PianoKeyLayer::listFingerHeldKeys() {
    std::erase_if(pressedKeys, [](const stage::RefPtr<PianoKey>& held) { return held->getTouchesId() == -1; });
    for (const stage::RefPtr<PianoKey>& key : keys)
        if (key->getTouchesId() != -1 && std::find(pressedKeys.begin(), pressedKeys.end(), key) == pressedKeys.end())
            pressedKeys.push_back(key);
}

// A key the lifted finger held passes to a finger still resting on it, if there is one.
void PianoKeyLayer::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (!keyNode) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 point = keyNode->convertTouchToNodeSpace(touch);
        int touchId = touch->getId();
        std::erase_if(fingers, [touchId](const Finger& finger) { return finger.id == touchId; });
        for (const stage::RefPtr<PianoKey>& key : keys) key->touchesEnd(point, touchId);
        listFingerHeldKeys();
    }
}

// A touch the system takes away releases its keys just as a lifted finger does.
void PianoKeyLayer::onTouchesCancelled(const std::vector<stage::Touch*>& touches) { onTouchesEnded(touches); }

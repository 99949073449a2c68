#include "Classes/Sprite/PianoKey.h"

#include <algorithm>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/KeyVelocity.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/Assert.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/SpriteFrameCache.h"

namespace {
constexpr float kHitMargin = 5;
// The holder of a key pressed with no finger: no touch has this id (nor -1, free).
}

PianoKey::PianoKey(int index) : keyIndex(index), sound(keySoundNames[index]) {}

PianoKey* PianoKey::createWithSpriteFrameName(const std::string& normalName, const std::string& selectedName,
                                              int index) {
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    stage::SpriteFrame* normal = cache.getSpriteFrameByName(normalName);
    STAGE_ASSERT(normal, "Invalid spriteFrameName: %s", normalName.c_str());
    return createWithSpriteFrame(normal, cache.getSpriteFrameByName(selectedName), index);
}

PianoKey* PianoKey::createWithSpriteFrame(stage::SpriteFrame* normalFrame, stage::SpriteFrame* selectedFrame,
                                          int index) {
    if (index < 0 || index >= kKeyCount) {
        stage::logWarning("PianoKey: no key with index %d", index);
        return nullptr;
    }
    if (!normalFrame) return nullptr;
    PianoKey* key =
        created(new PianoKey(index), [&](PianoKey* made) { return made->initWithSpriteFrame(normalFrame); });
    if (!key) return nullptr;
    key->setNormalFrame(normalFrame);
    key->setSelectedFrame(selectedFrame);
    return key;
}

void PianoKey::setText(stage::Label* label) {
    text = label;
    if (!label) return;
    addChild(label);
    const stage::Size& size = getContentSize();
    label->setPosition(size.width / 2, size.height / 8.5f);
}

void PianoKey::setTextVisable(bool visible) {
    if (text) text->setVisible(visible);
}

void PianoKey::setSelect(bool value) {
    selected = value;
    stage::SpriteFrame* frame = value ? selectedFrame.get() : normalFrame.get();
    if (frame) setSpriteFrame(frame);
}

stage::Rect PianoKey::getHitArea() const {
    // Nodes only scale and move, so the box's edges are the content's mapped edges:
    // the rectangle getBoundingBox() gives, without mapping all four corners. Every
    // touch tests up to 88 of these.
    stage::AffineTransform t = getNodeToParentTransform();
    const stage::Size& size = getContentSize();
    float x0 = t.tx, x1 = t.a * size.width + t.tx;
    float y0 = t.ty, y1 = t.d * size.height + t.ty;
    float left = std::min(x0, x1), bottom = std::min(y0, y1);
    return stage::Rect(left + kHitMargin, bottom + kHitMargin, (std::max(x0, x1) - left) - kHitMargin,
                       std::max(y0, y1) - bottom);
}

// Rect::containsPoint's test, written out so the scan over the keys inlines it.
bool PianoKey::isInHitArea(stage::Vec2 position) const {
    stage::Rect area = getHitArea();
    return position.x >= area.origin.x && position.x <= area.origin.x + area.size.width &&
           position.y >= area.origin.y && position.y <= area.origin.y + area.size.height;
}

bool PianoKey::touchesBegin(stage::Vec2 position, int touchId) {
    if (selected || !isInHitArea(position)) return false;
    press(touchId, getTouchGain(position, touchId));
    return true;
}

bool PianoKey::touchesMove(stage::Vec2 position, int touchId) {
    bool inside = isInHitArea(position);
    if (touchesId == touchId && !inside && selected) {
        releaseTouch();
        return false;
    }
    if (!inside || selected) return false;
    press(touchId, getTouchGain(position, touchId));
    return true;
}

bool PianoKey::touchesEnd(stage::Vec2 /*position*/, int touchId) {
    if (touchId != touchesId) return false;
    releaseTouch();
    return true;
}

bool PianoKey::pressWithoutTouch(Holder holder, float gain) {
    if (selected) return false;
    press(static_cast<int>(holder), gain);
    return true;
}

bool PianoKey::releaseWithoutTouch(Holder holder) {
    if (touchesId != static_cast<int>(holder)) return false;
    releaseTouch();
    return true;
}

void PianoKey::releaseHold() {
    if (selected) releaseTouch();
}

void PianoKey::playSound(float volume) { playSample(volume, 1.0f); }

void PianoKey::playSample(float volume, float gain) {
    stage::SoundPlayer& player = stage::SoundPlayer::getInstance();
    player.setEffectsVolume(volume);
    voice = player.playEffect(sound, false, 1.0f, 0.0f, gain);
    Damper::getInstance()->keyStarted(this, voice);
}

float PianoKey::getTouchGain(stage::Vec2 position, int touchId) const {
    if (!ProgramSettings::getInstance()->getTouchVelocity()) return 1.0f;
    const stage::Touch* touch = stage::SceneManager::getInstance().getEventDispatcher().findActiveTouch(touchId);
    return KeyVelocity::getGain(
        KeyVelocity::getTouchLevel(getBoundingBox(), position, touch ? touch->getPressure() : 0));
}

void PianoKey::press(int touchId, float gain) {
    setSelect(true);
    playSample(1.0f, gain);
    touchesId = touchId;
    if (KeyPressListener* listener = KeyPressListener::get()) listener->keyPressed(keyIndex, gain);
}

void PianoKey::releaseTouch() {
    setSelect(false);
    touchesId = -1;
    Damper::getInstance()->keyReleased(this, voice);
    if (KeyPressListener* listener = KeyPressListener::get()) listener->keyReleased(keyIndex);
}

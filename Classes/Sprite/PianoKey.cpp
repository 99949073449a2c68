#include "Classes/Sprite/PianoKey.h"

#include "Classes/Sprite/KeyTables.h"
#include "stage/platform/Assert.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/SpriteFrameCache.h"

namespace {
constexpr float kHitMargin = 5;
}

PianoKey::PianoKey(int index) : sound(keySoundNames[index]) {}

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
        stage::log("PianoKey: no key with index %d", index);
        return nullptr;
    }
    if (!normalFrame) return nullptr;
    PianoKey* key = new PianoKey(index);
    if (!key->initWithSpriteFrame(normalFrame)) {
        key->release();
        return nullptr;
    }
    key->setNormalFrame(normalFrame);
    key->setSelectedFrame(selectedFrame);
    key->autorelease();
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
    stage::Rect box = getBoundingBox();
    return stage::Rect(box.origin.x + kHitMargin, box.origin.y + kHitMargin, box.size.width - kHitMargin,
                       box.size.height);
}

bool PianoKey::touchesBegin(stage::Vec2 position, int touchId) {
    if (selected || !getHitArea().containsPoint(position)) return false;
    press(touchId);
    return true;
}

bool PianoKey::touchesMove(stage::Vec2 position, int touchId) {
    bool inside = getHitArea().containsPoint(position);
    if (touchesId == touchId && !inside && selected) {
        releaseTouch();
        return false;
    }
    if (!inside || selected) return false;
    press(touchId);
    return true;
}

bool PianoKey::touchesEnd(stage::Vec2 /*position*/, int touchId) {
    if (touchId != touchesId) return false;
    releaseTouch();
    return true;
}

void PianoKey::playSound(float volume) {
    stage::SoundPlayer& player = stage::SoundPlayer::getInstance();
    player.setEffectsVolume(volume);
    player.playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

void PianoKey::press(int touchId) {
    setSelect(true);
    playSound(1.0f);
    touchesId = touchId;
}

void PianoKey::releaseTouch() {
    setSelect(false);
    touchesId = -1;
}

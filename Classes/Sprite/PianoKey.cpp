/*
 * Keeps one key down for as long as a finger, a computer key or a note holds it, and sounds it
 * once per press. Whatever the holder, a key goes down through press() and up through letGo(),
 * which keep the picture, the sound, the damper and the listener in step. Fingers are tracked by a
 * single id and the other sources by counts, and releaseIfFree() lets the key up when both are
 * empty and no resting finger takes it over. The voice of the last sound is kept from press to
 * release, so that the damper knows which one to fade.
 */
#include "Classes/Sprite/PianoKey.h"

#include <algorithm>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/KeyVelocity.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "stage/platform/Assert.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/SpriteFrameCache.h"

namespace {
constexpr float kHitMargin = 5;
}

PianoKey::PianoKey(int index)
    : keyIndex(index), sound(keySoundNames[index]), services(std::make_shared<KeyServices>(KeyServices::current())) {}

PianoKey* PianoKey::createWithSpriteFrameName(const std::string& normalName, const std::string& selectedName,
                                              int index) {
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    stage::SpriteFrame* normal = cache.getSpriteFrameByName(normalName);
    STAGE_ASSERT(normal, "Invalid spriteFrameName: %s", normalName.c_str());
    return createWithSpriteFrame(normal, cache.getSpriteFrameByName(selectedName), index);
}

PianoKey* PianoKey::createWithSpriteFrame(stage::SpriteFrame* normalFrame, stage::SpriteFrame* selectedFrame,
                                          int index) {
    // Checked before the constructor runs, as that reads keySoundNames at this index.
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

void PianoKey::setTextVisable(bool shown) {
    if (text) text->setVisible(shown);
}

void PianoKey::setSelect(bool value) {
    // Set even when the frame is missing, since the holding logic relies on this flag and not on
    // the picture.
    selected = value;
    stage::SpriteFrame* spriteFrame = value ? selectedFrame.get() : normalFrame.get();
    if (spriteFrame) setSpriteFrame(spriteFrame);
}

stage::Rect PianoKey::getHitArea() const {
    // Nodes only scale and move, so the box's edges are the content's mapped edges:
    // the rectangle getBoundingBox() gives, without mapping all four corners. Every
    // touch tests up to 88 of these.
    stage::AffineTransform t = getNodeToParentTransform();
    const stage::Size& size = getContentSize();
    float x0 = t.tx, x1 = t.a * size.width + t.tx;
    float y0 = t.ty, y1 = t.d * size.height + t.ty;
    // The smaller edge is taken as left or bottom, so a negative scale still gives a proper box.
    float left = std::min(x0, x1), bottom = std::min(y0, y1);
    float margin = keyStyle == black ? 0.0f : kHitMargin;
    // A white key drawn over 0..100 by 0..400 is hit at 5..100 across and 5..405 up; a black one
    // at 0..100 and 0..405.
    return stage::Rect(left + margin, bottom + margin, (std::max(x0, x1) - left) - margin,
                       std::max(y0, y1) - bottom + kHitMargin - margin);
}

// Rect::containsPoint's test, written out so the scan over the keys inlines it.
bool PianoKey::isInHitArea(stage::Vec2 point) const {
    stage::Rect area = getHitArea();
    return point.x >= area.origin.x && point.x <= area.origin.x + area.size.width && point.y >= area.origin.y &&
           point.y <= area.origin.y + area.size.height;
}

bool PianoKey::touchesBegin(stage::Vec2 point, int touchId, float pressure) {
    // A key already down refuses a second finger, and the first stays its holder.
    if (selected || !isInHitArea(point)) return false;
    touchesId = touchId;
    press(fingerPress(point, pressure));
    return true;
}

bool PianoKey::touchesMove(stage::Vec2 point, int touchId, float pressure) {
    bool inside = isInHitArea(point);
    // The holding finger has slid off: its hold ends, and the answer is false because the key no
    // longer has the touch.
    if (touchesId == touchId && !inside && selected) {
        endFingerHold(touchId);
        return false;
    }
    // A finger moving about within the key it holds also ends here, so it does not sound the key
    // again.
    if (!inside || selected) return false;
    touchesId = touchId;
    press(fingerPress(point, pressure));
    return true;
}

bool PianoKey::touchesEnd(stage::Vec2 /*position*/, int touchId) {
    if (touchId != touchesId) return false;
    endFingerHold(touchId);
    return true;
}

bool PianoKey::pressWithoutTouch(const KeyPress& keyPress) {
    // Counted before the test below, so a note that arrives while a finger holds the key keeps it
    // down after the finger lifts, though it makes no second sound.
    ++holdsOf(keyPress.source);
    if (selected) return false;
    press(keyPress);
    return true;
}

bool PianoKey::releaseWithoutTouch(KeyPress::Source source) {
    int& holds = holdsOf(source);
    // Without this a stray release would take the count below zero and cancel a later press.
    if (holds == 0) return false;
    --holds;
    releaseIfFree(-1);
    return true;
}

void PianoKey::releaseAllWithoutTouch(KeyPress::Source source) {
    int& holds = holdsOf(source);
    if (holds == 0) return;
    holds = 0;
    releaseIfFree(-1);
}

void PianoKey::releaseHold() {
    computerKeyHolds = noteHolds = 0;
    touchesId = -1;
    // Goes straight to letGo(), because releaseIfFree() could hand the key to a finger still
    // resting on it.
    if (selected) letGo();
}

int& PianoKey::holdsOf(KeyPress::Source source) {
    return source == KeyPress::Source::computerKey ? computerKeyHolds : noteHolds;
}

void PianoKey::endFingerHold(int leaving) {
    // Cleared first, or releaseIfFree() would still see the key as held.
    touchesId = -1;
    releaseIfFree(leaving);
}

void PianoKey::releaseIfFree(int leaving) {
    if (!selected || touchesId != -1 || computerKeyHolds + noteHolds > 0) return;
    const int next = services->successor ? services->successor(*this, leaving) : -1;
    if (next != -1) {
        // The key stays down and its sound goes on under the new finger, with no release or press
        // reported.
        touchesId = next;
        return;
    }
    letGo();
}

void PianoKey::playSound(float volume) { playSample(volume, 1.0f); }

void PianoKey::playSample(float volume, float gain) {
    stage::SoundPlayer& player = *services->soundPlayer;
    // The volume belongs to the shared player, so it is set again before each play; how hard the
    // key was struck is carried by the gain.
    player.setEffectsVolume(volume);
    player.setHeldVoices(services->damper);
    // At full gain getLowPassHz() gives 0, no filter, so the plain play is used.
    voice = gain < 1.0f
                ? player.playFilteredEffect(sound, false, 1.0f, 0.0f, gain, KeyVelocity::getLowPassHz(keyIndex, gain))
                : player.playEffect(sound, false, 1.0f, 0.0f, gain);
    // The key now owns the voice, which letGo() hands back to the damper; a failed play gives -1,
    // which the damper ignores.
    services->damper->keyStarted(this, voice);
}

KeyPress PianoKey::fingerPress(stage::Vec2 at, float pressure) const {
    KeyPress keyPress;
    // With touch velocity off the defaults stand: gain 1 and velocity 100 wherever the finger
    // lands.
    if (!services->settings->getTouchVelocity()) return keyPress;
    // Measured on the whole picture, not the hit area, so a touch in the strip above the top
    // counts as the very back, level 0.
    keyPress.gain = KeyVelocity::getGain(KeyVelocity::getTouchLevel(getBoundingBox(), at, pressure));
    keyPress.velocity = NoteVelocity::getVelocity(keyPress.gain);
    return keyPress;
}

void PianoKey::press(KeyPress keyPress) {
    // The key writes in its own index and its keyboard's channel, whatever the caller had filled
    // in.
    keyPress.keyIndex = keyIndex;
    keyPress.channel = services->channel;
    setSelect(true);
    playSample(1.0f, keyPress.gain);
    if (services->pressListener) services->pressListener->keyPressed(keyPress);
}

void PianoKey::letGo() {
    setSelect(false);
    // Uses the voice of the last press; if another sound has taken it since, the damper leaves it
    // alone.
    services->damper->keyReleased(this, voice);
    if (services->pressListener) services->pressListener->keyReleased(keyIndex, services->channel);
}

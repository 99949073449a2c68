/*
 * Runs a horizontal slider: a background track, a thumb, and a second thumb shown while a finger
 * drags. A touch is turned into a point on the track, then into a value, and goes through
 * setValue, which clamps it, moves both thumbs and sends ValueChanged. Values set by code take the
 * same path but skip the narrower limits that touches obey. The sprites must be in place before
 * touches arrive, since the drag steps use them unchecked.
 */
#include "Classes/ZP/ZP_ControlLine.h"

#include <algorithm>

#include "stage/input/Touch.h"
#include "stage/platform/Assert.h"

namespace {

// Multiplies each colour channel by 166/255, so the pressed thumb shows at about 65% brightness.
const stage::Color3B kSelectedThumbTint{166, 166, 166};

// A null name gives a null sprite, which initWithSprites then refuses.
stage::Sprite* spriteFromFile(const char* file) { return file ? stage::Sprite::create(file) : nullptr; }

}  // namespace

ZP_ControlLine* ZP_ControlLine::create(const char* backgroundFile, const char* thumbFile) {
    return create(spriteFromFile(backgroundFile), spriteFromFile(thumbFile));
}

ZP_ControlLine* ZP_ControlLine::create(const char* backgroundFile, const char* thumbFile,
                                       const char* selectedThumbFile) {
    return create(spriteFromFile(backgroundFile), spriteFromFile(thumbFile), spriteFromFile(selectedThumbFile));
}

ZP_ControlLine* ZP_ControlLine::create(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite) {
    return created(new ZP_ControlLine(),
                   [&](ZP_ControlLine* bar) { return bar->initWithSprites(backgroundSprite, thumbSprite); });
}

ZP_ControlLine* ZP_ControlLine::create(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite,
                                       stage::Sprite* selectedThumbSprite) {
    return created(new ZP_ControlLine(), [&](ZP_ControlLine* bar) {
        return bar->initWithSprites(backgroundSprite, thumbSprite, selectedThumbSprite);
    });
}

// Without a picture of its own, the pressed thumb is a second sprite on the same frame, darkened.
// A null thumb leaves it null too, and the three-sprite overload rejects both.
bool ZP_ControlLine::initWithSprites(stage::Sprite* givenBackgroundSprite, stage::Sprite* givenThumbSprite) {
    stage::Sprite* isSelected =
        givenThumbSprite ? stage::Sprite::createWithSpriteFrame(givenThumbSprite->getSpriteFrame()) : nullptr;
    if (isSelected) isSelected->setColor(kSelectedThumbTint);
    return initWithSprites(givenBackgroundSprite, givenThumbSprite, isSelected);
}

bool ZP_ControlLine::initWithSprites(stage::Sprite* givenBackgroundSprite, stage::Sprite* givenThumbSprite,
                                     stage::Sprite* givenSelectedThumbSprite) {
    if (!Control::init()) return false;
    STAGE_ASSERT(givenBackgroundSprite, "Background sprite must be not nil");
    STAGE_ASSERT(givenThumbSprite, "Thumb sprite must be not nil");
    STAGE_ASSERT(givenSelectedThumbSprite, "Thumb sprite must be not nil");
    // Still refuses a missing sprite where the assertions let execution go on.
    if (!givenBackgroundSprite || !givenThumbSprite || !givenSelectedThumbSprite) return false;

    setAnchorHonoured(true);
    setBackgroundSprite(givenBackgroundSprite);
    setThumbSprite(givenThumbSprite);
    setSelectedThumbSprite(givenSelectedThumbSprite);

    stage::Rect bounds = givenBackgroundSprite->getBoundingBox().unionWithRect(givenThumbSprite->getBoundingBox());
    setContentSize(bounds.size);
    const stage::Size& size = getContentSize();
    givenBackgroundSprite->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    givenBackgroundSprite->setPosition(size.width / 2, size.height / 2);
    addChild(givenBackgroundSprite);
    givenThumbSprite->setPosition(0, size.height / 2);
    addChild(givenThumbSprite);
    givenSelectedThumbSprite->setPosition(0, size.height / 2);
    // Both thumbs share one place, and only one is visible at a time.
    givenSelectedThumbSprite->setVisible(false);
    addChild(givenSelectedThumbSprite);

    minimumValue = 0;
    maximumValue = 1;
    // Touches stop half a thumb short of each end: a thumb 20 wide on a track of 200 gives 10 /
    // 200 = 0.05, so a drag yields 0.05 to 0.95. The starting value, set directly, is still 0.
    double halfThumb = static_cast<double>(givenThumbSprite->getContentSize().width) / 2.0;
    double track = givenBackgroundSprite->getContentSize().width;
    minimumAllowedValue = float(static_cast<double>(minimumValue) + halfThumb / track);
    maximumAllowedValue = float(static_cast<double>(maximumValue) - halfThumb / track);
    setValue(minimumValue);
    return true;
}

// Clamps to the full range, not the touch limits. ValueChanged goes out on every call, even when
// the value stays the same.
void ZP_ControlLine::setValue(float newValue) {
    newValue = std::min(std::max(newValue, minimumValue), maximumValue);
    value = newValue;
    needsLayout();
    sendActionsForControlEvents(ValueChanged);
}

// Sets the touch limit to the same number, dropping the half-thumb margin at this end. The range
// is kept wider than zero because needsLayout divides by it; the value is then clamped again.
void ZP_ControlLine::setMinimumValue(float newMinimum) {
    minimumValue = minimumAllowedValue = newMinimum;
    if (minimumValue >= maximumValue) maximumValue = minimumValue + 1.0f;
    setValue(value);
}

void ZP_ControlLine::setMaximumValue(float newMaximum) {
    maximumValue = maximumAllowedValue = newMaximum;
    if (maximumValue <= minimumValue) minimumValue = maximumValue - 1.0f;
    setValue(value);
}

void ZP_ControlLine::setEnabled(bool isEnabled) {
    Control::setEnabled(isEnabled);
    // The check lets this run before a thumb has been set.
    if (thumbSprite) thumbSprite->setOpacity(isEnabled ? 255 : 128);
}

void ZP_ControlLine::needsLayout() {
    if (!thumbSprite || !selectedThumbSprite || !backgroundSprite) return;
    float fraction = (value - minimumValue) / (maximumValue - minimumValue);
    stage::Vec2 point = thumbSprite->getPosition();
    // In a range of 0 to 1 on a track of 200, value 0.25 puts the thumbs at x = 50. Moving both
    // keeps the swap between them from jumping.
    point.x = fraction * backgroundSprite->getContentSize().width;
    thumbSprite->setPosition(point);
    selectedThumbSprite->setPosition(point);
}

bool ZP_ControlLine::isTouchInside(stage::Touch* touch) {
    // The bounding box is in the parent's space, so the touch has to be converted to that space as
    // well.
    stage::Vec2 location = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    stage::Rect box = getBoundingBox();
    float thumbWidth = thumbSprite ? thumbSprite->getContentSize().width : 0;
    // At either end half the thumb hangs over the track, so the box grows by that much on both
    // sides: 0 to 200 becomes -10 to 210 for a thumb 20 wide.
    box.origin.x -= thumbWidth / 2;
    box.size.width += thumbWidth;
    return box.containsPoint(location);
}

stage::Vec2 ZP_ControlLine::locationFromTouch(stage::Touch* touch) const {
    stage::Vec2 location = convertTouchToNodeSpace(touch);
    float track = backgroundSprite->getContentSize().width;
    // A finger dragged past an end counts as being at that end.
    if (location.x < 0)
        location.x = 0;
    else if (location.x > track)
        location.x = track;
    return location;
}

float ZP_ControlLine::valueForLocation(stage::Vec2 location) const {
    float track = backgroundSprite->getContentSize().width;
    // Inverse of needsLayout: x = 50 on a track of 200 gives 0.25 in a range of 0 to 1, before the
    // touch limits apply.
    float found = minimumValue + (maximumValue - minimumValue) * (location.x / track);
    return std::max(minimumAllowedValue, std::min(found, maximumAllowedValue));
}

bool ZP_ControlLine::onTouchBegan(stage::Touch* touch) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    sliderBegan(locationFromTouch(touch));
    return true;
}

void ZP_ControlLine::onTouchMoved(stage::Touch* touch) { sliderMoved(locationFromTouch(touch)); }

void ZP_ControlLine::onTouchEnded(stage::Touch* /*touch*/) {
    // The point is a placeholder that sliderEnded ignores. The value is settled before
    // TouchUpInside goes out, so its handlers read the final one.
    sliderEnded(stage::Vec2());
    sendActionsForControlEvents(TouchUpInside);
}

void ZP_ControlLine::sliderBegan(stage::Vec2 location) {
    setSelected(true);
    thumbSprite->setVisible(false);
    selectedThumbSprite->setVisible(true);
    setValue(valueForLocation(location));
}

void ZP_ControlLine::sliderMoved(stage::Vec2 location) { setValue(valueForLocation(location)); }

void ZP_ControlLine::sliderEnded(stage::Vec2 /*location*/) {
    // Reads the value back from where the thumb stands, so one set by code during the drag is also
    // brought within the touch limits.
    if (isSelected()) setValue(valueForLocation(thumbSprite->getPosition()));
    thumbSprite->setVisible(true);
    selectedThumbSprite->setVisible(false);
    setSelected(false);
}

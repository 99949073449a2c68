/*
 * Converts between a scroll bar's value and the x of a keyboard's key node. placeKeyboard() goes
 * from value to x and serves both bar changes and zooming; bringKeysIntoView() goes the other way,
 * from a wanted x to a value. It and scrollByWheel() set only the bar and rely on the screen's
 * value-changed handler to place the keys and store the position, so bar, keys and stored value
 * stay in step.
 */
#include "Classes/Play/KeyboardPlacement.h"

#include <algorithm>

#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"

void placeKeyboard(PianoKeyLayer* keyboard, ZP_ControlLine* bar) {
    if (!bar) return;
    const float width = keyboard->getKeyNodeSizeX();
    const float visibleWidth = stage::SceneManager::getInstance().getVisibleSize().width;
    const float low = bar->getMinimumAllowedValue();
    const float high = bar->getMaximumAllowedValue();
    // With a 2560 wide keyboard on a 1280 wide screen and a bar from 0 to 1, value 0.25 gives x =
    // -1280 * 0.25 = -320. The allowed range is the divisor, so it must not be empty.
    const float x = -(width - visibleWidth) / (high - low) * (bar->getValue() - low);
    keyboard->setKeyNodePos(stage::Vec2(x, 0));
}

namespace {

constexpr float kViewMargin = 20;
constexpr float kWheelStep = 0.05f;  // as the small arrow's step

// Null when the keyboard is not on a screen yet or the named child is no scroll bar; the callers
// check for it.
ZP_ControlLine* scrollBarOf(PianoKeyLayer* keyboard) {
    stage::Node* screen = keyboard->getParent();
    const char* name = keyboard->getName() == "keyLayer1" ? "control" : "control2";
    return screen ? dynamic_cast<ZP_ControlLine*>(screen->getChildByName(name)) : nullptr;
}

// The key's left and right edges on screen, in design points.
bool screenEdgesOf(PianoKeyLayer* keyboard, int keyIndex, float& left, float& right) {
    for (const stage::RefPtr<PianoKey>& key : keyboard->getKeys()) {
        if (key->getTag() != keyIndex) continue;
        const stage::Rect box = key->getBoundingBox();
        // Converting through the key node takes its present scroll and zoom into account.
        left = keyboard->getKeyNode()->convertToWorldSpace(stage::Vec2(box.getMinX(), 0)).x;
        right = keyboard->getKeyNode()->convertToWorldSpace(stage::Vec2(box.getMaxX(), 0)).x;
        return true;
    }
    return false;
}

// Whether `location` lies across the keys, between their front and back edges.
bool isOverKeys(PianoKeyLayer* keyboard, stage::Vec2 location) {
    for (const stage::RefPtr<PianoKey>& key : keyboard->getKeys()) {
        // The key with index 0 stands for the whole row; only the height of `location` is tested,
        // not its x.
        if (key->getTag() != 0) continue;
        const stage::Rect box = key->getBoundingBox();
        const float front = keyboard->getKeyNode()->convertToWorldSpace(stage::Vec2(0, box.getMinY())).y;
        const float back = keyboard->getKeyNode()->convertToWorldSpace(stage::Vec2(0, box.getMaxY())).y;
        // On a keyboard flipped with setScaleY(-1), as the duel screen's top one, front lies above
        // back, hence min and max.
        return location.y >= std::min(front, back) && location.y <= std::max(front, back);
    }
    return false;
}

}  // namespace

float followScrollBar(PianoKeyLayer* keyboard, stage::Ref* sender) {
    auto* bar = static_cast<ZP_ControlLine*>(sender);
    placeKeyboard(keyboard, bar);
    return bar->getValue();
}

void zoomKeyboard(PianoKeyLayer* keyboard, float scale) {
    keyboard->setKeyNodeScale(scale);
    placeKeyboard(keyboard, scrollBarOf(keyboard));
}

bool scrollByWheel(PianoKeyLayer* keyboard, stage::Vec2 location, stage::Vec2 steps) {
    stage::Node* screen = keyboard->getParent();
    ZP_ControlLine* bar = scrollBarOf(keyboard);
    if (!bar || !keyboard->getKeyNode() || (screen && screen->getChildByName("haveWindows")) ||
        !isOverKeys(keyboard, location))
        return false;
    // From 0.5, steps of (0, -1) give 0.55.
    const float value = bar->getValue() + (steps.x - steps.y) * kWheelStep;
    bar->setValue(std::clamp(value, bar->getMinimumAllowedValue(), bar->getMaximumAllowedValue()));
    return true;
}

void bringKeysIntoView(PianoKeyLayer* keyboard, int lowKey, int highKey) {
    ZP_ControlLine* bar = scrollBarOf(keyboard);
    float lowLeft = 0, lowRight = 0, highLeft = 0, highRight = 0;
    if (!bar || !keyboard->getKeyNode() || !screenEdgesOf(keyboard, lowKey, lowLeft, lowRight) ||
        !screenEdgesOf(keyboard, highKey, highLeft, highRight))
        return;
    const float visibleWidth = stage::SceneManager::getInstance().getVisibleSize().width;
    float shift = 0;
    if (highRight > visibleWidth - kViewMargin) shift = visibleWidth - kViewMargin - highRight;
    // Tested after the first shift, so the low key wins. On a 1280 wide screen, highRight 1400
    // asks for -140; with lowLeft 100 that would put the low key at -40, so the shift becomes 20 -
    // 100 = -80 instead.
    if (lowLeft + shift < kViewMargin) shift = kViewMargin - lowLeft;
    if (shift == 0) return;
    const float low = bar->getMinimumAllowedValue();
    const float high = bar->getMaximumAllowedValue();
    const float travel = keyboard->getKeyNodeSizeX() - visibleWidth;
    // A keyboard no wider than the screen has nowhere to scroll, and its travel could not serve as
    // the divisor below.
    if (travel <= 0) return;
    const float x = keyboard->getKeyNode()->getPositionX() + shift;
    // The inverse of placeKeyboard(): x = -320 with a travel of 1280 and a bar from 0 to 1 gives
    // 0.25. The clamp means that keys at the very ends may get less than the margin.
    bar->setValue(std::clamp(low + -x * (high - low) / travel, low, high));
}

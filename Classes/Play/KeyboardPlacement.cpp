/*
 * Turns a scroll bar's value into the horizontal offset of its keyboard's key node.
 */
#include "Classes/Play/KeyboardPlacement.h"

#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"

void placeKeyboard(PianoKeyLayer* keyboard, ZP_ControlLine* bar) {
    if (!bar) return;
    const float width = keyboard->getKeyNodeSizeX();
    const float visibleWidth = stage::SceneManager::getInstance().getVisibleSize().width;
    const float low = bar->getMinimumAllowedValue();
    const float high = bar->getMaximumAllowedValue();
    // With 6968 points of keys on a 1280 wide screen, a bar at half its range gives -2844.
    const float x = -(width - visibleWidth) / (high - low) * (bar->getValue() - low);
    keyboard->setKeyNodePos(stage::Vec2(x, 0));
}

#pragma once
// Where a scroll bar's value puts its keyboard.
#include "stage/core/Ref.h"
#include "stage/core/Vec2.h"

class PianoKeyLayer;
class ZP_ControlLine;

// Moves the key node so that the bar's lowest allowed value shows A0 at the screen's left
// edge and its highest C8 at the right edge, whatever the zoom. A missing bar leaves the
// keyboard where it is.
void placeKeyboard(PianoKeyLayer* keyboard, ZP_ControlLine* bar);
// A scroll bar's value changed: places `keyboard` for the bar `sender` and returns the
// bar's value, for the screen to store.
float followScrollBar(PianoKeyLayer* keyboard, stage::Ref* sender);
// Zooms the keyboard to `scale` and places it for its own scroll bar on its screen
// ("control" for "keyLayer1", else "control2").
void zoomKeyboard(PianoKeyLayer* keyboard, float scale);

// Scrolls the keyboard, as its scroll bar would, just far enough that the keys from
// `lowKey` to `highKey` (key indices) lie on screen, the low one first when they cannot
// all. The bar is the screen's "control" for the keyboard "keyLayer1", else "control2".
void bringKeysIntoView(PianoKeyLayer* keyboard, int lowKey, int highKey);

// A mouse wheel over the keyboard's keys steps its scroll bar, a small arrow's step a
// notch (towards the person or to the right: higher keys). False, leaving the wheel to
// others, when the wheel is elsewhere or a panel is open over the screen.
bool scrollByWheel(PianoKeyLayer* keyboard, stage::Vec2 location, stage::Vec2 steps);

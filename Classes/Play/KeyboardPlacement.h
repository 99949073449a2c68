#pragma once
// Where a scroll bar's value puts its keyboard.
class PianoKeyLayer;
class ZP_ControlLine;

// Moves the key node so that the bar's lowest allowed value shows A0 at the screen's left
// edge and its highest C8 at the right edge, whatever the zoom. A missing bar leaves the
// keyboard where it is.
void placeKeyboard(PianoKeyLayer* keyboard, ZP_ControlLine* bar);

// Scrolls the keyboard, as its scroll bar would, just far enough that the keys from
// `lowKey` to `highKey` (key indices) lie on screen, the low one first when they cannot
// all. The bar is the screen's "control" for the keyboard "keyLayer1", else "control2".
void bringKeysIntoView(PianoKeyLayer* keyboard, int lowKey, int highKey);

#pragma once
// Where a scroll bar's value puts its keyboard.
class PianoKeyLayer;
class ZP_ControlLine;

// Moves the key node so that the bar's lowest allowed value shows A0 at the screen's left
// edge and its highest C8 at the right edge, whatever the zoom. A missing bar leaves the
// keyboard where it is.
void placeKeyboard(PianoKeyLayer* keyboard, ZP_ControlLine* bar);

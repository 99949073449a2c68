#pragma once
// The Android back key arrives as engine key code 6; the engine's codes 7 and 10 are
// handled alike wherever the back key is.
#include "stage/input/KeyCode.h"

inline bool isBackKey(int keyCode) { return keyCode == stage::KeyCode::Back || keyCode == 7 || keyCode == 10; }

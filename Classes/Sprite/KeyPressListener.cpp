/*
 * Keeps one listener pointer for the whole program, null until set.
 */
#include "Classes/Sprite/KeyPressListener.h"

namespace {
KeyPressListener* current = nullptr;
}

KeyPressListener* KeyPressListener::get() { return current; }

void KeyPressListener::set(KeyPressListener* listener) { current = listener; }

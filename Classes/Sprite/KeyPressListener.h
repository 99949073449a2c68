#pragma once
// Hears every press and release of a key on screen, whatever made it: a finger landing or
// gliding onto the key, a note from outside, a keyboard leaving the screen with keys held.
// The desktop program sends them on as MIDI and keeps them in a recording's MIDI file.
// A key is pressed once however many sources hold it, and released when the last lets go.
#include "Classes/Sprite/KeyPress.h"

class KeyPressListener {
public:
    virtual ~KeyPressListener() = default;

    virtual void keyPressed(const KeyPress& press) = 0;
    // Key index 0..87 on the keyboard of MIDI channel `channel`.
    virtual void keyReleased(int keyIndex, int channel) = 0;
    // Sustain (Damper) went down or up, from any of its sources, the damper on or off.
    virtual void sustainChanged(bool /*held*/) {}

    // The one listener, or null. Not owned: it unsets itself before it goes. Main thread.
    static KeyPressListener* get();
    static void set(KeyPressListener* listener);
};

#pragma once
// Hears every press and release of a key on screen, whatever made it: a finger landing or
// gliding onto the key, a note from outside, a keyboard leaving the screen with keys held.
// The desktop program sends them on as MIDI and keeps them in a recording's MIDI file.
class KeyPressListener {
public:
    virtual ~KeyPressListener() = default;

    // Key index 0..87; `gain` is what its sample plays at (1 at full level).
    virtual void keyPressed(int keyIndex, float gain) = 0;
    virtual void keyReleased(int keyIndex) = 0;
    // Sustain (Damper) went down or up, from any of its sources, the damper on or off.
    virtual void sustainChanged(bool /*held*/) {}

    // The one listener, or null. Not owned: it unsets itself before it goes. Main thread.
    static KeyPressListener* get();
    static void set(KeyPressListener* listener);
};

#pragma once
#include <functional>

#include "stage/input/EventListener.h"

namespace stage {

// Notes played from outside the screen, such as a MIDI keyboard's: note numbers 0..127
// and velocities 1..127 on MIDI channels 0..15, and the keyboard's controllers (its
// pedals) with values 0..127. Every listener hears every note.
class NoteListener : public EventListener {
public:
    static NoteListener* create();
    std::function<void(int note, int velocity, int channel)> onNoteOn;
    std::function<void(int note, int channel)> onNoteOff;
    std::function<void(int controller, int value)> onControlChange;
};

}  // namespace stage

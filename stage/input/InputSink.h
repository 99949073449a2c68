#pragma once
// Where input goes once a source has put it in the engine's terms: touches in design
// points under small reused ids, keys as engine key codes, notes as note numbers and
// their controllers (a sustain pedal) by number. The event dispatcher is the
// sink of a running scene; every source (the window's mouse and fingers, a script, a
// MIDI port, the computer keyboard) delivers into one, on the main thread.
#include <vector>

#include "stage/core/Vec2.h"
#include "stage/input/TouchPoint.h"

namespace stage {

class InputSink {
public:
    virtual ~InputSink() = default;

    // One phase for one or more fingers.
    virtual void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) = 0;
    virtual void dispatchKey(int keyCode, bool pressed) = 0;
    // A note on (`velocity` 1..127) or, with velocity 0, its note off, on MIDI channel
    // `channel` (0..15).
    virtual void dispatchNote(int note, int velocity, int channel) = 0;
    // A controller of the notes taking `value` (0..127), e.g. 64 for sustain.
    virtual void dispatchControl(int controller, int value) = 0;
    // A wheel turned over `location` by `steps` notches (x to the right, y away from the
    // person).
    virtual void dispatchScroll(Vec2 location, Vec2 steps) = 0;
    // Ends every touch in progress as cancelled (e.g. the window went to the background).
    virtual void cancelAllTouches() = 0;
};

}  // namespace stage

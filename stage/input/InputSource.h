#pragma once
// A source of input beside a surface's own events: a MIDI port, a script, the computer
// keyboard played as a piano. The program that runs the engine polls every source it
// was given on the main thread, before each frame and whenever it wakes between frames,
// and the source hands on what has arrived, as touches are handed on. A source fed from
// another thread queues there and delivers here.
namespace stage {

class InputSink;

class InputSource {
public:
    virtual ~InputSource() = default;

    // Delivers, in the order it arrived, what came in since the last call.
    virtual void deliverPending(InputSink& sink) = 0;
};

}  // namespace stage

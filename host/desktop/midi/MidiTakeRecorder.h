#pragma once
// Keeps the notes played during a recording as its MIDI take, timed on the recording's
// own clock (so each note sits where its sound is in the MP3, also in runs faster than
// real time), in a file beside the MP3 that is written as the take goes: flush() puts
// what was played since the last one in it (the program does once a frame).
#include <functional>
#include <memory>
#include <string>

#include "host/desktop/midi/MidiTake.h"

class MidiTakeRecorder {
public:
    // Seconds of the recording so far.
    using Clock = std::function<double()>;
    // Hears once per take why its notes could not be kept (written or completed).
    using FailureHandler = std::function<void(const std::string& why)>;

    void setFailureHandler(FailureHandler handler) { failureHandler = std::move(handler); }

    // Begins a take in a new file at `path`; a take still running is finished first.
    // False, told to the failure handler, when the file cannot be made.
    bool start(const std::string& path, Clock clock);
    // Notes still held end now and the file is completed. Harmless when no take runs.
    void stop();
    bool isRecording() const { return take != nullptr; }
    void flush();

    void noteOn(int note, int velocity);
    void noteOff(int note);
    void sustain(bool held);

private:
    void fail();

    std::unique_ptr<MidiTake> take;
    std::string path;
    Clock clock;
    bool failed = false;  // told already
    FailureHandler failureHandler;
};

#pragma once
// Keeps the notes played during a recording as its MIDI take, timed on the recording's
// own clock (so each note sits where its sound is in the MP3, also in runs faster than
// real time), and writes the take's file when the recording ends.
#include <functional>
#include <optional>
#include <string>

#include "host/desktop/midi/MidiTake.h"

class MidiTakeRecorder {
public:
    // Seconds of the recording so far.
    using Clock = std::function<double()>;

    // Begins a take to be written to `path`; a take still running is written first.
    void start(const std::string& path, Clock clock);
    // Notes still held end now; the file is written (a failure is logged). Harmless
    // when no take runs.
    void stop();
    bool isRecording() const { return take.has_value(); }

    void noteOn(int note, int velocity);
    void noteOff(int note);

private:
    std::optional<MidiTake> take;
    std::string path;
    Clock clock;
};

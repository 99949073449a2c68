#pragma once
// Real tools at the other end of a test: JACK's jack_midi_dump listening on
// "midi-monitor:input", Python's mido reading a MIDI file and mutagen an MP3's tags.
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

class MidiMonitor {
public:
    // Starts jack_midi_dump on the test's JACK server, printing into `outputPath`, and
    // waits for its port. False when it does not come up.
    bool start(const std::string& outputPath);
    // The note lines it printed, without timestamps ("note on  (channel  0): pitch  60,
    // velocity 100"), once there are `count` of them or `seconds` have passed.
    std::vector<std::string> waitForNotes(size_t count, double seconds = 5);

private:
    ChildProcess dump;
    std::string outputPath;
};

// What mido reads in the file: "format F tracks N", then "note_on|note_off NOTE VELOCITY
// SECONDS" a line; the reader's complaint when it cannot.
std::string readMidiFile(const std::string& path);

// What mutagen reads of an MP3's ID3 tag: "version 2.4.0", then "title T", "date D" and
// "program P" a line; the reader's complaint when it cannot.
std::string readMp3Tags(const std::string& path);

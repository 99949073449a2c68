#pragma once
// The notes of one recording, kept as they are played and written as a Standard MIDI
// File, format 0: one track, a tempo of 120 beats a minute at 1000 ticks a beat (half a
// millisecond a tick), every note on and off at the moment it came.
#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/midi/HeldNotes.h"

class MidiTake {
public:
    // `seconds` since the take began; events come in time order.
    void noteOn(double seconds, int note, int velocity);
    void noteOff(double seconds, int note);
    // A note off at `seconds` for every note still on, so no note hangs in the file.
    void releaseAll(double seconds);

    std::string toFileBytes() const;
    // Atomically: a failed write leaves no half file (and is logged).
    bool write(const std::string& path) const;

private:
    struct Event {
        uint32_t tick;
        uint8_t status;
        uint8_t note;
        uint8_t velocity;
    };

    void add(double seconds, uint8_t status, int note, int velocity);

    std::vector<Event> events;
    HeldNotes held;
};

#pragma once
// One channel message a keyboard sends that the program acts on.
#include <cstdint>

struct MidiMessage {
    enum class Kind : uint8_t { NoteOn, NoteOff, ControlChange };

    Kind kind = Kind::NoteOn;
    uint8_t channel = 0;  // 0..15
    uint8_t data1 = 0;    // the note, or the controller: 0..127
    uint8_t data2 = 0;    // the velocity (1..127 for a note on), or the controller's value: 0..127

    bool operator==(const MidiMessage&) const = default;
};

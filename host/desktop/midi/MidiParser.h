#pragma once
// Reads a MIDI byte stream as it arrives, in pieces of any size, and hands back the note
// and controller messages in it. A stream from outside may be anything: running status
// (data bytes whose status byte was sent earlier) is honoured; SysEx, system common and
// real-time bytes are passed over, the last even in the middle of a message; a message
// cut short by the next status byte is dropped; data bytes with no status to belong to
// are ignored. A note on with velocity 0 comes out as a note off.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/desktop/midi/MidiMessage.h"

class MidiParser {
public:
    // Appends what `bytes` completes to `messages`.
    void feed(const uint8_t* bytes, size_t size, std::vector<MidiMessage>& messages);

private:
    void readStatus(uint8_t status);
    void readData(uint8_t data, std::vector<MidiMessage>& messages);
    void finish(std::vector<MidiMessage>& messages);

    // The channel status data bytes belong to; 0 inside SysEx or a system common
    // message, whose data bytes are passed over, and before the first status.
    uint8_t runningStatus = 0;
    uint8_t data[2] = {0, 0};
    int dataCount = 0;
};

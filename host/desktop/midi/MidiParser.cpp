#include "host/desktop/midi/MidiParser.h"

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kFirstRealTime = 0xF8;

bool isStatus(uint8_t byte) { return byte & 0x80; }

// Program change and channel pressure carry one data byte; the other channel messages two.
int dataLength(uint8_t status) {
    uint8_t type = status & 0xF0;
    return type == 0xC0 || type == 0xD0 ? 1 : 2;
}

}  // namespace

void MidiParser::feed(const uint8_t* bytes, size_t size, std::vector<MidiMessage>& messages) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t byte = bytes[i];
        // Clock, start, stop and the like may fall anywhere and change nothing.
        if (byte >= kFirstRealTime) continue;
        if (isStatus(byte))
            readStatus(byte);
        else
            readData(byte, messages);
    }
}

void MidiParser::readStatus(uint8_t status) {
    dataCount = 0;
    // SysEx and system common messages cancel running status; their data is not ours.
    runningStatus = status >= kSysExStart ? 0 : status;
}

void MidiParser::readData(uint8_t byte, std::vector<MidiMessage>& messages) {
    if (runningStatus == 0) return;
    data[dataCount++] = byte;
    if (dataCount < dataLength(runningStatus)) return;
    dataCount = 0;
    finish(messages);
}

void MidiParser::finish(std::vector<MidiMessage>& messages) {
    using Kind = MidiMessage::Kind;
    uint8_t type = runningStatus & 0xF0;
    uint8_t channel = runningStatus & 0x0F;
    if (type == 0x90 && data[1] > 0)
        messages.push_back({Kind::NoteOn, channel, data[0], data[1]});
    else if (type == 0x80 || type == 0x90)
        messages.push_back({Kind::NoteOff, channel, data[0], data[1]});
    else if (type == 0xB0)
        messages.push_back({Kind::ControlChange, channel, data[0], data[1]});
}

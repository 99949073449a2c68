// Any bytes as a MIDI input stream. Beyond "no crash": every message is a well-formed
// note or controller message, and the stream reads the same however it is cut into
// pieces (the first byte says where to cut).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/midi/MidiParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t cut = data[0] % size;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    std::vector<MidiMessage> whole;
    MidiParser().feed(stream, length, whole);
    for (const MidiMessage& message : whole) {
        fuzzCheck(message.channel < 16, "a channel is 0..15");
        fuzzCheck(message.data1 < 128 && message.data2 < 128, "data bytes are 0..127");
        fuzzCheck(message.kind != MidiMessage::Kind::NoteOn || message.data2 > 0, "a note on has a velocity");
    }

    MidiParser pieces;
    std::vector<MidiMessage> split;
    pieces.feed(stream, cut, split);
    pieces.feed(stream + cut, length - cut, split);
    fuzzCheck(split == whole, "a stream reads the same in pieces");
    return 0;
}

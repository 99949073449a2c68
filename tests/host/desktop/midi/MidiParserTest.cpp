/*
 * Feeds raw MIDI bytes to MidiParser and compares the messages it appends with expected lists. The
 * first test sends each stream of a table through a fresh parser, so no case inherits running
 * status or a half-read message from another. The second takes the result for one uncut stream as
 * reference, then feeds the same bytes in two pieces to one parser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/desktop/midi/MidiParser.h"

namespace {

using Kind = MidiMessage::Kind;

// Channels count from 0, as in the status byte's low four bits: 0x9F is channel 15. The casts are
// needed because braces refuse to narrow an int.
MidiMessage on(int channel, int note, int velocity) {
    return {Kind::NoteOn, uint8_t(channel), uint8_t(note), uint8_t(velocity)};
}
MidiMessage off(int channel, int note, int velocity = 0) {
    return {Kind::NoteOff, uint8_t(channel), uint8_t(note), uint8_t(velocity)};
}
MidiMessage cc(int channel, int controller, int value) {
    return {Kind::ControlChange, uint8_t(channel), uint8_t(controller), uint8_t(value)};
}

std::vector<MidiMessage> parse(const std::vector<uint8_t>& bytes) {
    MidiParser parser;
    std::vector<MidiMessage> messages;
    parser.feed(bytes.data(), bytes.size(), messages);
    return messages;
}

struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<MidiMessage> expected;
};

TEST(MidiParserTest, ReadsNotesAndControllersOutOfAnyStream) {
    // Running status reuses the last status byte: after 0x90, 60, 100 the pair 64, 90 is another
    // note on, and 60, 0 a note off.
    const Case cases[] = {
        {"note on, note off", {0x90, 60, 100, 0x80, 60, 64}, {on(0, 60, 100), off(0, 60, 64)}},
        {"any channel", {0x9F, 21, 1, 0x83, 108, 0}, {on(15, 21, 1), off(3, 108)}},
        {"velocity 0 is a note off", {0x95, 64, 0}, {off(5, 64)}},
        {"running status", {0x90, 60, 100, 64, 90, 60, 0}, {on(0, 60, 100), on(0, 64, 90), off(0, 60)}},
        {"controllers, sustain and all notes off",
         {0xB0, 64, 127, 64, 0, 0xB1, 123, 0},
         {cc(0, 64, 127), cc(0, 64, 0), cc(1, 123, 0)}},
        {"real-time bytes inside a message change nothing",
         {0x90, 0xF8, 60, 0xFE, 100, 0xFA, 62, 0xFC, 70},
         {on(0, 60, 100), on(0, 62, 70)}},
        {"SysEx is passed over and ends running status",
         {0x90, 60, 100, 0xF0, 0x7E, 0x90, 60, 0xF7, 61, 1},
         {on(0, 60, 100)}},
        {"SysEx cut short by a status byte", {0xF0, 1, 2, 3, 0x80, 60, 0}, {off(0, 60)}},
        {"system common data is not a note", {0x90, 60, 100, 0xF2, 10, 20, 0xF3, 5, 61, 1}, {on(0, 60, 100)}},
        {"a message cut short by the next is dropped",
         {0x90, 60, 0x80, 62, 0, 0xB0, 0x90, 64, 1},
         {off(0, 62), on(0, 64, 1)}},
        {"data with no status before it is ignored", {60, 100, 0x90, 61, 1}, {on(0, 61, 1)}},
        {"one-byte messages keep their own running status", {0xC0, 5, 6, 0xD0, 7, 0x90, 60, 1}, {on(0, 60, 1)}},
        {"pitch bend and aftertouch are read and dropped", {0xE0, 0, 64, 0xA0, 60, 10, 0x90, 60, 9}, {on(0, 60, 9)}},
        {"a message left unfinished at the end", {0x90, 60}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.bytes), c.expected) << c.what;
}

TEST(MidiParserTest, AMessageSplitAcrossPiecesIsReadWhole) {
    const std::vector<uint8_t> stream = {0x90, 60, 100, 62, 0xF8, 90, 0xB0, 64, 127, 0x80, 60, 0};
    const std::vector<MidiMessage> whole = parse(stream);
    // Comparing pieces with the whole proves nothing if both come out empty, so the count is
    // pinned first.
    ASSERT_EQ(whole.size(), 4u);
    // Cuts 0 and 12 make one piece empty. Cut 5 falls after 62, 0xF8, so the parser must carry
    // both status and note over to 90.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        MidiParser parser;
        std::vector<MidiMessage> messages;
        parser.feed(stream.data(), cut, messages);
        parser.feed(stream.data() + cut, stream.size() - cut, messages);
        EXPECT_EQ(messages, whole) << "cut at " << cut;
    }
}

}  // namespace

// The MIDI file of a take, read back with a real reader: Python's mido. The file is
// written as the take goes and is whole after every flush; a file a killed take left
// is completed by repair().
#include "host/desktop/midi/MidiTake.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/MidiTools.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class MidiTakeTest : public ::testing::Test {
protected:
    TempFolder temp;
    std::string path = temp / "take.mid";
};

TEST_F(MidiTakeTest, AReaderFindsEveryNoteAtTheTimeItWasPlayedAndThePedal) {
    MidiTake take;
    ASSERT_TRUE(take.create(path));
    take.noteOff(0.1, 62);  // began before the take: left out
    take.noteOn(0.25, 60, 100);
    take.sustain(0.3, true);
    take.noteOn(0.5, 64, 100);
    take.noteOff(0.75, 60);
    take.noteOff(1.5, 64);
    take.sustain(1.6, false);
    // Long after: a delta that needs several bytes.
    take.noteOn(70.0005, 108, 1);
    take.noteOff(70.25, 108);
    ASSERT_TRUE(take.finish(71));
    EXPECT_EQ(readMidiFile(path),
              "format 0 tracks 1\n"
              "note_on 60 100 0.2500\n"
              "control_change 64 127 0.3000\n"
              "note_on 64 100 0.5000\n"
              "note_off 60 0 0.7500\n"
              "note_off 64 0 1.5000\n"
              "control_change 64 0 1.6000\n"
              "note_on 108 1 70.0005\n"
              "note_off 108 0 70.2500\n"
              "length 71.0000\n");
}

TEST_F(MidiTakeTest, NotesAndPedalStillHeldEndWithTheTakeAndATapLastsATick) {
    MidiTake take;
    ASSERT_TRUE(take.create(path));
    take.noteOn(0.2, 21, 100);
    take.noteOn(0.3, 21, 100);  // the same note on both keyboards
    take.noteOff(0.3, 21);      // a tap shorter than a tick
    take.noteOn(0.4, 30, 90);
    take.noteOff(0.4, 30);
    take.sustain(0.5, true);
    ASSERT_TRUE(take.finish(2.0));
    EXPECT_EQ(readMidiFile(path),
              "format 0 tracks 1\n"
              "note_on 21 100 0.2000\n"
              "note_on 21 100 0.3000\n"
              "note_off 21 0 0.3005\n"
              "note_on 30 90 0.4000\n"
              "note_off 30 0 0.4005\n"
              "control_change 64 127 0.5000\n"
              "note_off 21 0 2.0000\n"
              "control_change 64 0 2.0000\n"
              "length 2.0000\n");
}

// What a take killed at any moment leaves: after each flush a file a reader opens with
// every note flushed so far; repair() ends what was sounding at the take's length.
TEST_F(MidiTakeTest, AKilledTakeReadsAfterEachFlushAndRepairEndsItsNotes) {
    {
        MidiTake take;
        ASSERT_TRUE(take.create(path));
        EXPECT_EQ(readMidiFile(path), "format 0 tracks 1\nlength 0.0000\n");
        take.noteOn(0.25, 60, 100);
        take.sustain(0.5, true);
        ASSERT_TRUE(take.flush());
        EXPECT_EQ(readMidiFile(path),
                  "format 0 tracks 1\nnote_on 60 100 0.2500\ncontrol_change 64 127 0.5000\nlength 0.5000\n");
        EXPECT_EQ(MidiTake::repair(path, 3.0), MidiTake::Repair::InUse) << "the take still runs";
        take.noteOn(0.75, 62, 100);  // not flushed when it dies
    }
    EXPECT_EQ(MidiTake::repair(path, 3.0), MidiTake::Repair::Completed);
    const std::string repaired =
        "format 0 tracks 1\nnote_on 60 100 0.2500\ncontrol_change 64 127 0.5000\n"
        "note_off 60 0 3.0000\ncontrol_change 64 0 3.0000\nlength 3.0000\n";
    EXPECT_EQ(readMidiFile(path), repaired);
    EXPECT_EQ(MidiTake::repair(path, 3.0), MidiTake::Repair::Whole);
    EXPECT_EQ(readMidiFile(path), repaired);
}

// Killed between its two writes, or in the middle of one: the events after the last
// whole one are dropped and the declared length does not matter.
TEST_F(MidiTakeTest, RepairCompletesATrackCutAnywhere) {
    {
        MidiTake take;
        ASSERT_TRUE(take.create(path));
        take.noteOn(0.25, 60, 100);
        take.noteOff(0.5, 60);
        take.noteOn(1.0, 64, 100);
        ASSERT_TRUE(take.flush());
    }
    const std::string whole = TempFolder::read(path);
    struct Case {
        const char* what;
        std::string bytes;
        const char* notes;
    };
    const Case cases[] = {
        {"closing event gone", whole.substr(0, whole.size() - 4), "note_on 64 100 1.0000\nnote_off 64 0 2.0000\n"},
        {"last event cut", whole.substr(0, whole.size() - 6), "note_off 60 0 0.5000\nlength 2.0000\n"},
        {"more than the length says", whole + std::string("\x00\x90\x40", 3),
         "note_on 64 100 1.0000\nnote_off 64 0 2.0000\n"},
    };
    for (const Case& c : cases) {
        temp.write("take.mid", c.bytes);
        EXPECT_EQ(MidiTake::repair(path, 2.0), MidiTake::Repair::Completed) << c.what;
        const std::string notes = readMidiFile(path);
        EXPECT_NE(notes.find(c.notes), std::string::npos) << c.what << ":\n" << notes;
        EXPECT_NE(notes.find("note_off 60 0 0.5000\n"), std::string::npos) << c.what << ":\n" << notes;
    }
    temp.write("take.mid", "not a MIDI file");
    EXPECT_EQ(MidiTake::repair(path, 2.0), MidiTake::Repair::Unreadable);
    EXPECT_EQ(TempFolder::read(path), "not a MIDI file");
}

TEST_F(MidiTakeTest, NeverTakesTheNameOfAFileThatExists) {
    temp.write("take.mid", "someone else's");
    MidiTake take;
    EXPECT_FALSE(take.create(path));
    EXPECT_EQ(take.getFailure(), "File exists");
    EXPECT_EQ(TempFolder::read(path), "someone else's");
}

}  // namespace

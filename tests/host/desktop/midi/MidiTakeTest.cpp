// The MIDI file of a take, read back with a real reader: Python's mido.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/desktop/midi/MidiTake.h"
#include "tests/support/MidiTools.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class MidiTakeTest : public ::testing::Test {
protected:
    std::string readBack(const MidiTake& take) {
        const fs::path file = folder / "take.mid";
        EXPECT_TRUE(take.write(file.string()));
        return readMidiFile(file.string());
    }

    TempFolder temp;
    fs::path folder = temp.getPath();
};

TEST_F(MidiTakeTest, AReaderFindsEveryNoteAtTheTimeItWasPlayed) {
    MidiTake take;
    take.noteOn(0.25, 60, 100);
    take.noteOn(0.5, 64, 100);
    take.noteOff(0.75, 60);
    take.noteOff(1.5, 64);
    // Long after: a delta that needs several bytes.
    take.noteOn(70.0005, 108, 1);
    take.noteOff(70.25, 108);
    EXPECT_EQ(readBack(take),
              "format 0 tracks 1\n"
              "note_on 60 100 0.2500\n"
              "note_on 64 100 0.5000\n"
              "note_off 60 0 0.7500\n"
              "note_off 64 0 1.5000\n"
              "note_on 108 1 70.0005\n"
              "note_off 108 0 70.2500\n");
}

TEST_F(MidiTakeTest, NotesStillHeldEndWithTheTakeAndStrayNoteOffsAreLeftOut) {
    MidiTake take;
    take.noteOff(0.1, 62);  // began before the take
    take.noteOn(0.2, 21, 100);
    take.noteOn(0.3, 21, 100);  // the same note on both keyboards
    take.noteOff(0.4, 21);
    take.releaseAll(2.0);
    EXPECT_EQ(readBack(take),
              "format 0 tracks 1\n"
              "note_on 21 100 0.2000\n"
              "note_on 21 100 0.3000\n"
              "note_off 21 0 0.4000\n"
              "note_off 21 0 2.0000\n");
}

TEST_F(MidiTakeTest, AnEmptyTakeIsStillAFileAReaderOpens) { EXPECT_EQ(readBack(MidiTake()), "format 0 tracks 1\n"); }

}  // namespace

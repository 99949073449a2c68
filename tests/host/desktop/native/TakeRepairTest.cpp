// What a killed program left in the recordings folder, as the next start finds it.
#include "host/desktop/native/TakeRepair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/desktop/midi/MidiTake.h"
#include "tests/support/MidiTools.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(TakeRepairTest, CompletesCutTakesAndRemovesWhatHoldsNoSound) {
    TempFolder folder;
    // A take killed mid-way: its MP3 plays two seconds, its notes stop with a note on.
    ASSERT_TRUE(writeMp3(folder / "cut.mp3", {.seconds = 2.0}));
    {
        MidiTake take;
        ASSERT_TRUE(take.create(folder / "cut.mid"));
        take.noteOn(0.5, 60, 100);
        ASSERT_TRUE(take.flush());
    }
    // A take killed before its first frame of sound, and what an old save left.
    folder.write("empty.mp3", "");
    folder.write("empty.mid", "");
    folder.write("old.mid.tmp-Ab12Cd", "half a file");
    // Not ours: a larger file that is no MP3 stays, as does a recording with no notes.
    folder.write("notes.mp3", std::string(10000, 'x'));
    ASSERT_TRUE(writeMp3(folder / "plain.mp3", {.seconds = 0.5}));

    TakeRepair::repairFolder(folder.getPath());

    const std::string notes = readMidiFile(folder / "cut.mid");
    EXPECT_NE(notes.find("note_on 60 100 0.5000\nnote_off 60 0 2.0"), std::string::npos) << notes;
    EXPECT_NE(notes.find("length 2.0"), std::string::npos) << notes;
    for (const char* gone : {"empty.mp3", "empty.mid", "old.mid.tmp-Ab12Cd"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    for (const char* kept : {"cut.mp3", "notes.mp3", "plain.mp3"}) EXPECT_TRUE(fs::exists(folder / kept)) << kept;
}

}  // namespace

// The MIDI file of a take, read back with a real reader: Python's mido.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/desktop/midi/MidiTake.h"

namespace {

namespace fs = std::filesystem;

// Each message of the file as mido reads it, "type note velocity seconds" a line, with
// the file's format and tick rate first.
constexpr const char* kReader = R"(import sys, mido
f = mido.MidiFile(sys.argv[1])
print('format', f.type, 'tracks', len(f.tracks))
t = 0.0
for m in f:
    t += m.time
    if m.type in ('note_on', 'note_off'):
        print(m.type, m.note, m.velocity, '%.4f' % t)
)";

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

class MidiTakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/glissando-midi-take-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::FILE* script = std::fopen((folder / "read.py").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fputs(kReader, script);
        std::fclose(script);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string readBack(const MidiTake& take) {
        const fs::path file = folder / "take.mid";
        EXPECT_TRUE(take.write(file.string()));
        return run("/usr/bin/python3 '" + (folder / "read.py").string() + "' '" + file.string() + "' 2>&1");
    }

    fs::path folder;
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

TEST_F(MidiTakeTest, AnEmptyTakeIsStillAFileAReaderOpens) {
    EXPECT_EQ(readBack(MidiTake()), "format 0 tracks 1\n");
}

}  // namespace

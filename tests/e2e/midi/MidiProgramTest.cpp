// The real program, offscreen, with --midi on a real JACK server on its dummy driver:
// scripted touches and a glide go out of "Glissando:out" into jack_midi_dump, and the
// recording's MIDI file, read back with mido, holds the same keys at their moments;
// jack_midiseq's notes into "Glissando:in" sound, in tune, at the moments they were sent.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Wav.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JackServer.h"
#include "tests/support/MidiTools.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The single screen at zoom 1: white keys C4 D4 E4 F4 G4 under x 304, 438, 572, 706 and
// 840. The last finger is still down as the screen goes for the start menu.
constexpr const char* kPlayed = R"(waitfor SingleLayer
wait 0.5
tap Button_record
wait 0.3
down 1 304 100
wait 0.2
up 1 304 100
down 2 438 100
wait 0.1
move 2 572 100
wait 0.1
move 2 706 100
wait 0.1
up 2 706 100
wait 0.3
tap Button_record
wait 0.3
down 3 840 100
wait 0.2
tap Button_main
wait 1.0
quit
)";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class MidiProgramTest : public ::testing::Test {
protected:
    int run(const std::string& script, const std::string& options) {
        std::ofstream(folder / "script.txt") << script;
        return runProgram(GLISSANDO_PROGRAM, "--offscreen --script script.txt --data-dir data " + options, "log.txt",
                          kNoDisplay, folder.string());
    }
    std::string log() const {
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<fs::path> recordings() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / "data/recordings")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The recording's take beside its MP3, with the same name, holding the keys the script
    // played: each event's type, note and velocity and, when `timed`, its time after the
    // first note on against the script's. The take keeps the recording's clock, the sound
    // mixed so far: in real time on a loaded machine the mix may fall behind the script,
    // and the take with it; a fast run mixes on the script's clock exactly.
    void expectTakeAsPlayed(bool timed) const {
        const std::vector<fs::path> files = recordings();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].extension(), ".mid");
        EXPECT_EQ(files[1], fs::path(files[0]).replace_extension(".mp3"));
        const std::vector<std::string> read = lines(readMidiFile(files[0].string()));
        ASSERT_EQ(read.size(), 10u) << readMidiFile(files[0].string());
        EXPECT_EQ(read[0], "format 0 tracks 1");
        struct Expected {
            const char* event;
            double after;
        };
        const Expected expected[] = {{"note_on 60 100", 0},   {"note_off 60 0", 0.2},  {"note_on 62 100", 0.2},
                                     {"note_off 62 0", 0.3},  {"note_on 64 100", 0.3}, {"note_off 64 0", 0.4},
                                     {"note_on 65 100", 0.4}, {"note_off 65 0", 0.5}};
        const double start = std::stod(read[1].substr(read[1].rfind(' ')));
        for (size_t i = 0; i < std::size(expected); ++i) {
            const std::string& line = read[i + 1];
            const size_t lastSpace = line.rfind(' ');
            EXPECT_EQ(line.substr(0, lastSpace), expected[i].event) << i;
            if (timed) {
                EXPECT_NEAR(std::stod(line.substr(lastSpace)) - start, expected[i].after, 0.02) << line;
            }
        }
    }

    TempFolder temp;
    fs::path folder = temp.getPath();
};

TEST_F(MidiProgramTest, TouchesAndAGlideGoOutAsNotesAndTheTakeHoldsThemAsPlayed) {
    JackServer jack;
    ASSERT_TRUE(jack.start(folder.string())) << jack.getLog();
    MidiMonitor monitor;
    ASSERT_TRUE(monitor.start((folder / "dump.txt").string()));
    ASSERT_EQ(run(kPlayed, "--midi --midi-api jack --midi-out monitor"), 0) << log();

    // The glide, followed along its way, lets go of each key as it crosses the strip
    // between two keys and then presses the next; the key held as the screen goes is let
    // go with it.
    EXPECT_EQ(monitor.waitForNotes(10), (std::vector<std::string>{
                                            "note on  (channel  0): pitch  60, velocity 100",
                                            "note off (channel  0): pitch  60, velocity   0",
                                            "note on  (channel  0): pitch  62, velocity 100",
                                            "note off (channel  0): pitch  62, velocity   0",
                                            "note on  (channel  0): pitch  64, velocity 100",
                                            "note off (channel  0): pitch  64, velocity   0",
                                            "note on  (channel  0): pitch  65, velocity 100",
                                            "note off (channel  0): pitch  65, velocity   0",
                                            "note on  (channel  0): pitch  67, velocity 100",
                                            "note off (channel  0): pitch  67, velocity   0",
                                        }));

    expectTakeAsPlayed(false);
}

// The take keeps the script's times, as the MP3 beside it does, also faster than real time.
TEST_F(MidiProgramTest, AFastRunsTakeHoldsTheNotesAtTheScriptsTimes) {
    ASSERT_EQ(run(kPlayed, "--fast"), 0) << log();
    expectTakeAsPlayed(true);
}

TEST_F(MidiProgramTest, NotesSentIntoInSoundInTuneAtTheirMomentsAndGoOutAgainWithThru) {
    JackServer jack;
    ASSERT_TRUE(jack.start(folder.string())) << jack.getLog();
    MidiMonitor monitor;
    ASSERT_TRUE(monitor.start((folder / "dump.txt").string()));
    // E4 (329.63 Hz) at velocity 64, on at the start of every half second, off a quarter
    // second later, until it is stopped.
    ChildProcess sequencer;
    ASSERT_TRUE(sequencer.start({"jack_midiseq", "seq", "24000", "0", "64", "12000"}));
    ASSERT_TRUE(JackServer::waitForPort("seq:out", 5));
    ASSERT_EQ(run("waitfor SingleLayer\nwait 2.5\nquit\n",
                  "--midi --midi-api jack --midi-in seq --midi-out monitor --midi-thru --audio-out mix.wav"),
              0)
        << log();
    sequencer.stop();

    const std::vector<float> mix = wav::read(folder / "mix.wav");
    ASSERT_GT(mix.size(), size_t(2 * wav::kRate));
    // Onsets: where 10 ms of the mix, at least 40 % as loud as its loudest, is 1.6 times as
    // loud as the 50 ms before the block ahead of it (which may hold the onset's start),
    // while the E4 before rings on beneath (a recorded hammer's attack builds over 20 ms).
    const size_t block = wav::kRate / 100;
    std::vector<double> onsets;
    std::vector<float> peaks;
    for (size_t start = 0; start + block <= mix.size(); start += block) {
        float peak = 0;
        for (size_t i = start; i < start + block; ++i) peak = std::max(peak, std::abs(mix[i]));
        peaks.push_back(peak);
    }
    const float loudest = *std::max_element(peaks.begin(), peaks.end());
    for (size_t b = 6; b < peaks.size(); ++b) {
        const float before = *std::max_element(peaks.begin() + long(b) - 6, peaks.begin() + long(b) - 1);
        const double at = double(b) / 100;
        if (peaks[b] > 0.4f * loudest && peaks[b] > 1.6f * before && (onsets.empty() || at - onsets.back() > 0.1))
            onsets.push_back(at);
    }
    ASSERT_GE(onsets.size(), 3u) << "the notes from in were not heard";
    // One every half second of the server's clock, each within a few frames of its moment
    // (a loaded machine delays the mix now and then). The sound player paces the dummy
    // driver's mix on the wall clock, as the server's clock is.
    const double period = (onsets.back() - onsets.front()) / double(onsets.size() - 1);
    EXPECT_NEAR(period, 0.5, 0.025);
    for (size_t i = 0; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i], onsets.front() + period * double(i), 0.05) << i;
    // E4 it is: its band stands well above its semitone neighbours'.
    const size_t from = size_t(onsets[0] * wav::kRate) + block, length = wav::kRate / 5;
    ASSERT_LE(from + length, mix.size());
    const double e4 = wav::bandLevel(mix, from, length, 329.63);
    for (double neighbour : {311.13, 349.23})
        EXPECT_GT(e4, wav::bandLevel(mix, from, length, neighbour) + 15) << neighbour;

    // With thru, each key the notes pressed went out again at the velocity it came with.
    const std::vector<std::string> out = monitor.waitForNotes(4);
    ASSERT_GE(out.size(), 4u);
    size_t first = out[0].starts_with("note on") ? 0 : 1;
    EXPECT_EQ(out[first], "note on  (channel  0): pitch  64, velocity  64");
    EXPECT_EQ(out[first + 1], "note off (channel  0): pitch  64, velocity   0");
    EXPECT_EQ(out[first + 2], "note on  (channel  0): pitch  64, velocity  64");
}

// With touch velocity on, a press at a key's front edge goes out louder than one at its back.
TEST_F(MidiProgramTest, WithTouchVelocityAPressGoesOutAtTheVelocityOfItsLoudness) {
    JackServer jack;
    ASSERT_TRUE(jack.start(folder.string())) << jack.getLog();
    MidiMonitor monitor;
    ASSERT_TRUE(monitor.start((folder / "dump.txt").string()));
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data/settings.xml") << "<?xml version=\"1.0\"?>\n<preferences>\n"
                                                   "  <entry key=\"touchVelocity\" type=\"bool\">true</entry>\n"
                                                   "</preferences>\n";
    ASSERT_EQ(run("waitfor SingleLayer\nwait 0.3\ndown 1 304 10\nup 1 304 10\nwait 0.2\ndown 1 304 180\nup 1 304 180\n"
                  "wait 0.3\nquit\n",
                  "--midi --midi-api jack --midi-out monitor"),
              0)
        << log();
    const std::vector<std::string> out = monitor.waitForNotes(4);
    ASSERT_EQ(out.size(), 4u);
    const auto velocityOf = [](const std::string& line) { return std::stoi(line.substr(line.rfind(' '))); };
    EXPECT_TRUE(out[0].starts_with("note on  (channel  0): pitch  60")) << out[0];
    EXPECT_TRUE(out[2].starts_with("note on  (channel  0): pitch  60")) << out[2];
    EXPECT_GT(velocityOf(out[0]), 110) << out[0];
    EXPECT_LT(velocityOf(out[2]), velocityOf(out[0]) - 20) << out[2];
}

TEST_F(MidiProgramTest, WithoutAMidiSystemOneWarningAndThePianoPlaysOn) {
    setenv("JACK_DEFAULT_SERVER", "glissando-test-no-such-server", 1);
    ASSERT_EQ(run(std::string(kPlayed), "--midi"), 0) << log();
    unsetenv("JACK_DEFAULT_SERVER");
    const std::string said = log();
    size_t warnings = 0;
    for (const std::string& line : lines(said)) warnings += line.starts_with("W/");
    EXPECT_EQ(warnings, 1u) << said;
    EXPECT_NE(said.find("W/MIDI: found no ALSA sequencer or JACK server; playing on without MIDI"), std::string::npos);
    // The recording and its take are there all the same.
    EXPECT_EQ(recordings().size(), 2u);
}

}  // namespace

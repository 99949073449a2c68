// The real program, offscreen, with its sound on a real JACK server on the dummy driver:
// a measuring client of the test's own sends notes into "Glissando:in" at chosen frames
// and records "Glissando:out_L". Every note is heard one period after the frame it was
// sent on, whatever its place in the period (the server breaks the cycle between the
// two clients, so that is as soon as a note can be heard), in tune at each rate, and its
// note off acts on its own frame too; a server that stops leaves the program playing on
// through SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Wav.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JackProbe.h"
#include "tests/support/JackServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kA4 = 69;
constexpr double kA4Hertz = 440;
// Silence before each note: the damper brings a released A4 60 dB down in 0.22 s, and the
// key tapped at the start, damped by its register, has gone quiet before the first.
constexpr double kNoteSeconds = 0.4;
constexpr auto kTapSilentAfter = std::chrono::milliseconds(600);

class JackSoundTest : public ::testing::Test {
protected:
    // The server, the probe and the program, whose script taps a key once the play screen
    // is up (its note reaches the probe's MIDI input: the program now plays notes), then
    // plays on for `seconds` and, with `pressAtEnd`, presses a key before it quits.
    void startAll(int rate, int period, double seconds, const std::vector<std::string>& options,
                  bool pressAtEnd = false) {
        server.emplace();
        ASSERT_TRUE(server->start(folder.string(), rate, period)) << server->getLog();
        probe.emplace();
        ASSERT_TRUE(probe->open("probe", 1, size_t(rate)));
        fs::create_directories(folder / "data");
        std::ofstream(folder / "data/settings.xml") << "<?xml version=\"1.0\"?>\n<preferences>\n"
                                                       "  <entry key=\"damper\" type=\"bool\">true</entry>\n"
                                                       "</preferences>\n";
        std::ostringstream script;
        script << "waitfor SingleLayer\nwait 0.5\ndown 0 170 100\nwait 0.05\nup 0 170 100\nwait " << seconds << "\n";
        if (pressAtEnd) script << "down 0 304 100\nwait 0.4\nup 0 304 100\nwait 0.3\n";
        script << "quit\n";
        std::ofstream(folder / "script.txt") << script.str();
        std::vector<std::string> arguments = {GLISSANDO_PROGRAM, "--offscreen",
                                              "--script",        (folder / "script.txt").string(),
                                              "--data-dir",      (folder / "data").string(),
                                              "--audio",         "jack",
                                              "--midi",          "--midi-in",
                                              "probe:midi_out",  "--midi-out",
                                              "probe:midi_in"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ASSERT_TRUE(program.start(arguments, (folder / "log.txt").string()));
        ASSERT_TRUE(JackServer::waitForPort("Glissando:out_L", 20)) << log();
        ASSERT_TRUE(JackServer::connect("Glissando:out_L", probe->portName("in_1")));
        for (int wait = 0; wait < 3000 && probe->getMidiInCount() == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(probe->getMidiInCount(), 0u) << "the play screen never came: " << log();
        std::this_thread::sleep_for(kTapSilentAfter);
    }

    // A4 at full velocity at each of `offsets` within a period, one note every
    // kNoteSeconds from a period's start a little ahead; returns each note's frame
    // within the recording, which begins with the first note's period.
    std::vector<size_t> playNotes(const std::vector<uint32_t>& offsets) {
        const uint32_t rate = probe->getSampleRate(), period = probe->getPeriodFrames();
        const uint64_t start = (probe->getFrameTime() / period + rate / (5 * period)) * period;
        const auto spacing = uint64_t(kNoteSeconds * rate) / period * period;
        std::vector<JackProbe::Message> messages;
        std::vector<size_t> sent;
        for (size_t i = 0; i < offsets.size(); ++i) {
            const uint64_t on = start + i * spacing + offsets[i];
            messages.push_back({on, {0x90, kA4, 127}});
            messages.push_back({on + rate / 20, {0x80, kA4, 0}});
            sent.push_back(size_t(on - start));
        }
        probe->start(messages, start);
        EXPECT_TRUE(probe->waitUntilDone(5));
        EXPECT_EQ(probe->getLateCount(), 0u);
        return sent;
    }

    // The first frame after `from` that is not silent, or the recording's end.
    size_t onsetAfter(size_t from) const {
        const std::vector<float>& heard = probe->getRecording(0);
        auto loud = std::find_if(heard.begin() + long(from), heard.end(), [](float x) { return std::abs(x) > 1e-4f; });
        return size_t(loud - heard.begin());
    }

    std::string log() const {
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder temp;
    fs::path folder = temp.getPath();
    std::optional<JackServer> server;
    std::optional<JackProbe> probe;
    ChildProcess program;
};

TEST_F(JackSoundTest, NotesSoundOnePeriodAfterTheirFramesInTuneAtEveryRate) {
    struct Case {
        int rate, period;
    };
    for (Case c : {Case{44100, 128}, Case{96000, 256}}) {
        SCOPED_TRACE(c.rate);
        startAll(c.rate, c.period, 2.5, {"--no-connect"});
        if (HasFatalFailure()) return;
        const std::vector<size_t> sent = playNotes({5, uint32_t(c.period) - 9});
        for (size_t frame : sent) {
            EXPECT_EQ(onsetAfter(frame > 0 ? frame - 1 : 0), frame + size_t(c.period));
            const std::vector<float>& heard = probe->getRecording(0);
            const size_t from = frame + size_t(c.period) + size_t(c.rate) / 100, length = size_t(c.rate) / 10;
            const double a4 = wav::bandLevel(heard, from, length, kA4Hertz, c.rate);
            for (double neighbour : {415.30, 466.16})
                EXPECT_GT(a4, wav::bandLevel(heard, from, length, neighbour, c.rate) + 15) << neighbour;
        }
        // Each note off, 50 ms after its note on, begins the damper's fade on its own frame
        // too: both notes sound alike to the frame, wherever their periods fell.
        const std::vector<float>& heard = probe->getRecording(0);
        const size_t length = size_t(c.rate) / 10;
        ASSERT_LE(sent[1] + size_t(c.period) + length, heard.size());
        float apart = 0;
        for (size_t i = 0; i < length; ++i)
            apart = std::max(apart,
                             std::abs(heard[sent[0] + size_t(c.period) + i] - heard[sent[1] + size_t(c.period) + i]));
        EXPECT_LT(apart, 1e-4f);
        EXPECT_EQ(program.waitFor(20), 0) << log();
        probe.reset();
        server.reset();
    }
}

TEST_F(JackSoundTest, ThePortsPlayToTheSystemAndTheProgramOutlivesItsServer) {
    startAll(48000, 256, 2.0, {"--audio-out", (folder / "mix.wav").string()}, true);
    if (HasFatalFailure()) return;
    const std::vector<std::string> left = probe->getConnections("Glissando:out_L");
    EXPECT_NE(std::find(left.begin(), left.end(), "system:playback_1"), left.end());
    EXPECT_EQ(probe->getConnections("Glissando:out_R"), std::vector<std::string>{"system:playback_2"});
    for (const char* port : {"Glissando:in", "Glissando:out"})
        EXPECT_FALSE(probe->getConnections(port).empty()) << port;
    const std::vector<size_t> sent = playNotes({0});
    EXPECT_EQ(onsetAfter(0), sent[0] + 256);

    // The server goes while the program plays on: it says so, and a key pressed after it
    // is still heard, through SDL.
    probe.reset();
    server.reset();
    ASSERT_EQ(program.waitFor(20), 0) << log();
    EXPECT_NE(log().find("The JACK server stopped: sound goes on through SDL"), std::string::npos) << log();
    const std::vector<float> mix = wav::read(folder / "mix.wav");
    ASSERT_GT(mix.size(), size_t(wav::kRate));
    const auto last = mix.end() - wav::kRate / 2;
    EXPECT_GT(std::abs(*std::max_element(last, mix.end(), [](float a, float b) { return std::abs(a) < std::abs(b); })),
              300)
        << "the key pressed after the server went was not heard";
}

// With only the MIDI ports on JACK and the sound on SDL, a server that goes ends MIDI with
// a notice, and the program plays on to its end.
TEST_F(JackSoundTest, AServerCarryingOnlyMidiThatStopsIsToldAndTheProgramPlaysOn) {
    server.emplace();
    ASSERT_TRUE(server->start(folder.string(), 48000, 256)) << server->getLog();
    std::ofstream(folder / "script.txt") << "waitfor SingleLayer\nwait 3\nquit\n";
    ASSERT_TRUE(program.start({GLISSANDO_PROGRAM, "--offscreen", "--script", (folder / "script.txt").string(),
                               "--data-dir", (folder / "data").string(), "--midi", "--midi-api", "jack"},
                              (folder / "log.txt").string()));
    ASSERT_TRUE(JackServer::waitForPort("Glissando:in", 20)) << log();
    server.reset();
    ASSERT_EQ(program.waitFor(20), 0) << log();
    EXPECT_NE(log().find("The JACK server stopped: MIDI is off"), std::string::npos) << log();
}

}  // namespace

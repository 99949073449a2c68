// The MIDI ports over a real JACK server on its dummy driver, with JACK's own example
// clients at the other end: jack_midiseq sends, jack_midi_dump prints what it receives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/midi/MidiPorts.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JackServer.h"
#include "tests/support/MidiTools.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Kind = MidiMessage::Kind;
using Clock = std::chrono::steady_clock;

class MidiPortsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(jack.start(folder.string())) << jack.getLog(); }
    void TearDown() override {
        ports.close();
        clients.clear();
    }

    // An example client; stopped with the fixture.
    ChildProcess& startClient(const std::vector<std::string>& arguments, const std::string& output = "") {
        // Held by pointer so that the reference returned stays valid when a later client makes the
        // vector grow.
        clients.emplace_back(std::make_unique<ChildProcess>());
        // An empty output name is passed on as it is; joined to the folder it would name the
        // folder itself. The check is not fatal because gtest's fatal ones need a function that
        // returns void.
        EXPECT_TRUE(clients.back()->start(arguments, output.empty() ? "" : (folder / output).string()));
        return *clients.back();
    }

    // Collects what arrives until `count` messages are in, or five seconds have passed.
    std::vector<MidiMessage> receive(size_t count) {
        std::vector<MidiMessage> messages;
        for (auto deadline = Clock::now() + std::chrono::seconds(5);
             messages.size() < count && Clock::now() < deadline;) {
            ports.takeMessages(messages);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return messages;
    }

    TempFolder temp;
    // Reads temp while it is being initialised, so it has to stay declared after it.
    fs::path folder = temp.getPath();
    JackServer jack;
    MidiPorts ports;
    MidiMonitor monitor;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(MidiPortsTest, OpensAClientWithVirtualPortsInAndOut) {
    ASSERT_TRUE(ports.open({MidiPorts::System::Jack, "", ""}));
    EXPECT_TRUE(JackServer::waitForPort("Glissando:in", 5));
    EXPECT_TRUE(JackServer::waitForPort("Glissando:out", 5));
}

TEST_F(MidiPortsTest, NotesSentIntoInArriveInOrder) {
    ASSERT_TRUE(ports.open({MidiPorts::System::Jack, "", ""}));
    // E4 on at the start of each half second, off a quarter second later.
    startClient({"jack_midiseq", "seq", "24000", "0", "64", "12000"});
    ASSERT_TRUE(JackServer::waitForPort("seq:out", 5));
    ASSERT_TRUE(JackServer::connect("seq:out", "Glissando:in"));
    // Four are needed, not three: if the first to arrive is a note off, the checks start at index
    // 1 and reach index 3.
    std::vector<MidiMessage> messages = receive(4);
    ASSERT_GE(messages.size(), 4u);
    // Connected at any point of the loop, the first message may be either.
    size_t first = messages[0].kind == Kind::NoteOn ? 0 : 1;
    // On, off, on in a row shows that the order is kept and that the off's velocity of 64 comes
    // through unchanged.
    EXPECT_EQ(messages[first], (MidiMessage{Kind::NoteOn, 0, 64, 64}));
    EXPECT_EQ(messages[first + 1], (MidiMessage{Kind::NoteOff, 0, 64, 64}));
    EXPECT_EQ(messages[first + 2], (MidiMessage{Kind::NoteOn, 0, 64, 64}));
}

TEST_F(MidiPortsTest, NotesSentOutOfOutReachAListenerAndClosingEndsThoseStillOn) {
    ASSERT_TRUE(ports.open({MidiPorts::System::Jack, "", ""}));
    ASSERT_TRUE(monitor.start((folder / "dump.txt").string()));
    ASSERT_TRUE(JackServer::connect("Glissando:out", "midi-monitor:input"));
    ports.sendNoteOn(60, 100, 0);
    ports.sendNoteOn(64, 100, 0);
    ports.sendNoteOn(60, 90, 1);  // the same note on another channel is a note of its own
    ports.sendNoteOff(60, 0);
    ports.sendNoteOff(61, 0);  // never sent on: nothing goes out
    ports.sendNoteOff(64, 1);
    ports.close();
    EXPECT_EQ(monitor.waitForNotes(6), (std::vector<std::string>{
                                           "note on  (channel  0): pitch  60, velocity 100",
                                           "note on  (channel  0): pitch  64, velocity 100",
                                           "note on  (channel  1): pitch  60, velocity  90",
                                           "note off (channel  0): pitch  60, velocity   0",
                                           "note off (channel  0): pitch  64, velocity   0",
                                           "note off (channel  1): pitch  60, velocity   0",
                                       }));
}

TEST_F(MidiPortsTest, ConnectsToTheFirstPortsWhoseNamesContainTheTextsGiven) {
    startClient({"jack_midiseq", "seq", "24000", "0", "64", "12000"});
    ASSERT_TRUE(monitor.start((folder / "dump.txt").string()));
    ASSERT_TRUE(JackServer::waitForPort("seq:out", 5));
    stage::LogCapture log(true);
    ASSERT_TRUE(ports.open({MidiPorts::System::Jack, "seq", "monitor"}));
    EXPECT_TRUE(log.contains("connected to \"seq:out\"")) << ::testing::PrintToString(log.getLines());
    EXPECT_TRUE(log.contains("connected to \"midi-monitor:input\""));
    EXPECT_GE(receive(2).size(), 2u);
    ports.sendNoteOn(72, 100, 0);
    ports.sendNoteOff(72, 0);
    EXPECT_EQ(monitor.waitForNotes(2), (std::vector<std::string>{"note on  (channel  0): pitch  72, velocity 100",
                                                                 "note off (channel  0): pitch  72, velocity   0"}));
}

TEST_F(MidiPortsTest, APortNameNotFoundIsLoggedAndTheVirtualPortsStayOpen) {
    stage::LogCapture log(true);
    // A name without a match does not make open fail: it still returns true, and another program
    // can connect to the virtual port by hand.
    ASSERT_TRUE(ports.open({MidiPorts::System::Jack, "no such keyboard", ""}));
    EXPECT_TRUE(log.contains("no port whose name contains \"no such keyboard\""));
    EXPECT_TRUE(JackServer::waitForPort("Glissando:in", 5));
}

// This machine has no sound card, so no ALSA sequencer either.
TEST(MidiPortsWithoutJackTest, NoMidiSystemIsOneWarningAndNothingOpen) {
    setenv("JACK_DEFAULT_SERVER", "glissando-test-no-such-server", 1);
    stage::LogCapture log(true);
    MidiPorts ports;
    EXPECT_FALSE(ports.open({MidiPorts::System::Default, "", ""}));
    EXPECT_FALSE(ports.isOpen());
    ports.sendNoteOn(60, 100, 0);  // nothing to send to, and no harm
    std::vector<MidiMessage> messages;
    ports.takeMessages(messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(log.count("W/"), 1u) << ::testing::PrintToString(log.getLines());
    EXPECT_TRUE(log.contains("W/MIDI: found no ALSA sequencer or JACK server; playing on without MIDI"));
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace

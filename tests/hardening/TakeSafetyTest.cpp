// The real program with a take running, told to end in every way a desktop tells it,
// and two programs on one data folder: each take ends as a pair of files that readers
// open, the MP3 with its length header and tags, the MIDI file with the notes played.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/media/Mp3Duration.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MidiTools.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A note held while the take runs, then a take far longer than any test waits for.
constexpr const char* kLongTake =
    "waitfor SingleLayer\nwait 0.5\ntap Button_record\nwait 0.1\n"
    "down 1 304 100\nwait 0.2\nup 1 304 100\nwait 60\nquit\n";

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ending) found.push_back(entry.path());
    return found;
}

class TakeSafetyTest : public ::testing::Test {
protected:
    // The program offscreen at the wall clock's pace (unless `options` say otherwise), on
    // its own script and data folder under `name`, its output in <name>/log.txt. SDL's
    // dummy sound driver unless `environment` names another.
    bool start(ChildProcess& program, const std::string& name, const std::string& script, const std::string& data = "",
               const std::vector<std::string>& environment = {}, const std::vector<std::string>& options = {}) {
        const fs::path folder = fs::path(scratch.getPath()) / name;
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << script;
        std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"};
        command.insert(command.end(), environment.begin(), environment.end());
        command.insert(command.end(),
                       {GLISSANDO_PROGRAM, "--verbose", "--offscreen", "--script", (folder / "script.txt").string(),
                        "--data-dir", data.empty() ? (folder / "data").string() : data});
        command.insert(command.end(), options.begin(), options.end());
        return program.start(command, (folder / "log.txt").string());
    }
    std::string recordings(const std::string& name) const { return scratch / name + "/data/recordings"; }
    std::string logOf(const std::string& name) const { return TempFolder::read(scratch / name + "/log.txt"); }

    // Once the take of `folder` has run for a while after its note.
    static bool waitForTakeUnderway(const fs::path& folder, size_t takes = 1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (filesIn(folder, ".mp3").size() < takes)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return true;
    }

    // One take in the folder, whole: its MP3 decodes, its header gives the length, and
    // its MIDI file holds the note played.
    static void expectWholeTake(const std::string& folder, const std::string& context) {
        const std::vector<fs::path> mp3s = filesIn(folder, ".mp3");
        ASSERT_EQ(mp3s.size(), 1u) << context;
        const DecodedMp3 decoded = decodeMp3(mp3s[0].string());
        EXPECT_TRUE(decoded.opened && decoded.clean && decoded.seconds > 0.5) << context;
        EXPECT_NEAR(Mp3Duration::secondsOf(mp3s[0].string()), decoded.seconds, 0.05)
            << context << ": the length header was not written";
        fs::path take = mp3s[0];
        const std::string notes = readMidiFile(take.replace_extension(".mid").string());
        EXPECT_NE(notes.find("note_on 60 100"), std::string::npos) << context << ":\n" << notes;
        EXPECT_NE(notes.find("note_off 60"), std::string::npos) << context << ":\n" << notes;
        const size_t length = notes.rfind("length ");
        ASSERT_NE(length, std::string::npos) << context << ":\n" << notes;
        EXPECT_NEAR(std::stod(notes.substr(length + 7)), decoded.seconds, 0.2)
            << context << ": the notes were not completed with the take";
    }

    TempFolder scratch;
};

TEST_F(TakeSafetyTest, EverySignalThatEndsTheProgramFinishesTheTake) {
    const std::pair<int, const char*> signals[] = {
        {SIGHUP, "hup"}, {SIGINT, "int"}, {SIGQUIT, "quit"}, {SIGTERM, "term"}};
    ChildProcess programs[std::size(signals)];
    for (size_t i = 0; i < std::size(signals); ++i) ASSERT_TRUE(start(programs[i], signals[i].second, kLongTake));
    for (size_t i = 0; i < std::size(signals); ++i) {
        const auto& [number, name] = signals[i];
        ASSERT_TRUE(waitForTakeUnderway(recordings(name))) << name << ":\n" << logOf(name);
        ASSERT_TRUE(programs[i].sendSignal(number));
    }
    for (size_t i = 0; i < std::size(signals); ++i) {
        const char* name = signals[i].second;
        EXPECT_EQ(programs[i].waitFor(15), 0) << name << ":\n" << logOf(name);
        expectWholeTake(recordings(name), name);
    }
}

// The whole program stopped mid-take (SIGSTOP, as a frozen machine stops it) for 1.5 s.
// A sound device's clock runs on meanwhile, and that time is never mixed: the take holds
// silence there, keeps the wall clock's length with its notes in step, and says it has a
// gap. SDL's disk driver writes the sound out on such a clock, period by period; the dummy
// driver mixes the periods it is late at once, so its take has no gap to tell of.
TEST_F(TakeSafetyTest, AStallKeepsTheTakesWallClockLengthAndSaysItHasAGap) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::vector<std::string> options;
        bool gap;
    };
    // 10 ms periods: the disk driver sleeps whole milliseconds between them.
    const Case cases[] = {
        {"device",
         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (scratch / "device.raw")},
         {"--audio-period", "480"},
         true},
        {"dummy", {}, {}, false},
    };
    constexpr double kStallSeconds = 1.5;
    ChildProcess programs[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(start(programs[i], cases[i].name, kLongTake, "", cases[i].environment, cases[i].options));
    // Each take begins as its MP3 appears; all are looked for at once, however long each
    // program takes to start, and each is stopped by SIGTERM, which finishes it.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> began[std::size(cases)];
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (std::any_of(std::begin(began), std::end(began), [](auto& at) { return !at; })) {
        ASSERT_LT(Clock::now(), deadline) << logOf(cases[0].name) << logOf(cases[1].name);
        for (size_t i = 0; i < std::size(cases); ++i)
            if (!began[i] && !filesIn(recordings(cases[i].name), ".mp3").empty()) began[i] = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (ChildProcess& program : programs) ASSERT_TRUE(program.sendSignal(SIGSTOP));
    std::this_thread::sleep_for(std::chrono::duration<double>(kStallSeconds));
    for (ChildProcess& program : programs) ASSERT_TRUE(program.sendSignal(SIGCONT));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Clock::time_point ended = Clock::now();
    for (ChildProcess& program : programs) ASSERT_TRUE(program.sendSignal(SIGTERM));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const char* name = cases[i].name;
        EXPECT_EQ(programs[i].waitFor(30), 0) << name << ":\n" << logOf(name);
        const std::vector<fs::path> mp3s = filesIn(recordings(name), ".mp3");
        ASSERT_EQ(mp3s.size(), 1u) << name;
        const DecodedMp3 decoded = decodeMp3(mp3s[0].string());
        EXPECT_NEAR(decoded.seconds, std::chrono::duration<double>(ended - *began[i]).count(), 0.25) << name << ":\n"
                                                                                                     << logOf(name);
        const std::string notes = readMidiFile(fs::path(mp3s[0]).replace_extension(".mid").string());
        const size_t length = notes.rfind("length ");
        ASSERT_NE(length, std::string::npos) << name << ":\n" << notes;
        EXPECT_NEAR(std::stod(notes.substr(length + 7)), decoded.seconds, 0.15) << name << ":\n" << notes;
        const std::string log = logOf(name);
        const size_t notice = log.find("D/stage: notice: This take has a gap of ");
        ASSERT_EQ(notice != std::string::npos, cases[i].gap) << name << ":\n" << log;
        if (cases[i].gap) {
            EXPECT_NEAR(std::stod(log.substr(notice + std::strlen("D/stage: notice: This take has a gap of "))),
                        kStallSeconds, 0.3)
                << log;
        }
    }
}

// What strace saw the program do to a file or folder: the thread and the call.
struct FileCall {
    long thread;
    std::string call;  // "fdatasync", "fsync", "write" or "pwrite64"
    std::string path;
};

// The calls in strace's output (-f -y) in the order they began.
std::vector<FileCall> fileCalls(const std::string& trace) {
    static const std::regex line(R"(^(\d+) +(fdatasync|fsync|write|pwrite64)\(\d+<([^>]*)>)");
    std::vector<FileCall> calls;
    std::istringstream in(trace);
    std::smatch found;
    for (std::string text; std::getline(in, text);)
        if (std::regex_search(text, found, line)) calls.push_back({std::stol(found[1]), found[2], found[3]});
    return calls;
}

// A power cut costs at most about the last second of a take: its sound and its notes
// reach the disk once a second as it goes, synced by a thread that neither writes them
// nor runs the screen (a slow disk stalls neither), and whole, with the folder that
// names them, when the take ends. strace watches the real program; nothing stands in for
// the disk.
TEST_F(TakeSafetyTest, ATakeReachesTheDiskAsItGoesAndWholeAtItsEnd) {
    ChildProcess program, strace;
    ASSERT_TRUE(start(program, "synced", kLongTake));
    ASSERT_TRUE(waitForTakeUnderway(recordings("synced"))) << logOf("synced");
    const std::string trace = scratch / "synced/trace.txt";
    const long mainThread = program.getPid();
    ASSERT_TRUE(strace.start({"strace", "-f", "-qq", "-y", "-e", "trace=fdatasync,fsync,write,pwrite64", "-o", trace,
                              "-p", std::to_string(mainThread)},
                             scratch / "synced/strace.txt"));
    // Three seconds of the take by the wall clock, then SIGTERM finishes it.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(program.sendSignal(SIGTERM));
    EXPECT_EQ(program.waitFor(30), 0) << logOf("synced");
    strace.waitFor(10);
    if (TempFolder::read(scratch / "synced/strace.txt").find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace may not trace here: " << TempFolder::read(scratch / "synced/strace.txt");

    const std::vector<fs::path> mp3s = filesIn(recordings("synced"), ".mp3");
    ASSERT_EQ(mp3s.size(), 1u);
    const std::string folder = mp3s[0].parent_path().string();
    const std::string sound = mp3s[0].string(), notes = fs::path(mp3s[0]).replace_extension(".mid").string();
    const std::vector<FileCall> calls = fileCalls(TempFolder::read(trace));
    std::set<long> writers, syncers;
    std::map<std::string, int> syncsAsItGoes;
    std::map<std::string, size_t> lastWrite, lastSync;
    for (size_t i = 0; i < calls.size(); ++i) {
        const FileCall& c = calls[i];
        if (c.path != sound && c.path != notes && c.path != folder) continue;
        const bool writes = c.call == "write" || c.call == "pwrite64";
        (writes ? writers : syncers).insert(c.thread);
        (writes ? lastWrite : lastSync)[c.path] = i;
        if (c.call == "fdatasync") ++syncsAsItGoes[c.path];
    }
    for (const std::string& file : {sound, notes}) {
        EXPECT_GE(syncsAsItGoes[file], 2) << file << "\n" << TempFolder::read(trace);
        ASSERT_TRUE(lastSync.contains(file) && lastWrite.contains(file)) << file << "\n" << TempFolder::read(trace);
        EXPECT_GT(lastSync[file], lastWrite[file]) << file << ": its end was not synced";
        EXPECT_EQ(calls[lastSync[file]].call, "fsync") << file;
        EXPECT_GT(lastSync[folder], lastSync[file]) << "the folder was not synced after " << file;
    }
    ASSERT_EQ(syncers.size(), 1u) << TempFolder::read(trace);
    EXPECT_NE(*syncers.begin(), mainThread) << "the main thread waits for the disk";
    EXPECT_FALSE(writers.contains(*syncers.begin())) << "a thread that writes the take waits for the disk";
}

// Logging out takes the display away: Xlib ends the program with exit(), and the take
// running in its window is finished all the same.
TEST_F(TakeSafetyTest, TheDisplayGoingAwayFinishesTheTake) {
    const fs::path folder = fs::path(scratch.getPath()) / "window";
    fs::create_directories(folder);
    // A display no one else has: Xvfb picks the number and prints it once it is up.
    ChildProcess xvfb;
    ASSERT_TRUE(xvfb.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                           (folder / "xvfb.txt").string()));
    std::string display;
    for (int wait = 0; wait < 500 && display.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string printed = TempFolder::read((folder / "xvfb.txt").string());
        if (printed.find('\n') != std::string::npos) display = ":" + printed.substr(0, printed.find('\n'));
    }
    ASSERT_FALSE(display.empty()) << TempFolder::read((folder / "xvfb.txt").string());
    std::ofstream(folder / "script.txt") << kLongTake;
    ChildProcess program;
    // The display takes a moment to come up: the program is started again until it opens.
    for (int attempt = 0; attempt < 50 && !fs::exists(folder / "data/recordings"); ++attempt) {
        ASSERT_TRUE(program.start(
            {"env", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", GLISSANDO_PROGRAM,
             "--verbose", "--script", (folder / "script.txt").string(), "--data-dir", (folder / "data").string()},
            (folder / "log.txt").string()));
        if (program.waitFor(0.5) == -1) break;
    }
    ASSERT_TRUE(waitForTakeUnderway(folder / "data/recordings")) << logOf("window");
    xvfb.stop();
    EXPECT_EQ(program.waitFor(15), 1) << "the display is gone: " << logOf("window");
    expectWholeTake((folder / "data/recordings").string(), "window");
}

// Two programs on one data folder take their takes in the same moments, most often
// under the same second's name: each keeps its own pair, and neither says it failed.
TEST_F(TakeSafetyTest, TwoProgramsOnOneDataFolderKeepBothTakes) {
    const std::string data = scratch / "shared";
    ChildProcess first, second;
    ASSERT_TRUE(start(first, "first", kLongTake, data));
    ASSERT_TRUE(start(second, "second", kLongTake, data));
    // Both takes run a while by the wall clock (a script's clock may race to catch up
    // after a slow start), then SIGTERM finishes them.
    ASSERT_TRUE(waitForTakeUnderway(data + "/recordings", 2)) << logOf("first") << logOf("second");
    for (ChildProcess* program : {&first, &second}) ASSERT_TRUE(program->sendSignal(SIGTERM));
    EXPECT_EQ(first.waitFor(30), 0) << logOf("first");
    EXPECT_EQ(second.waitFor(30), 0) << logOf("second");
    const std::vector<fs::path> mp3s = filesIn(data + "/recordings", ".mp3");
    ASSERT_EQ(mp3s.size(), 2u);
    for (const fs::path& mp3 : mp3s) {
        const DecodedMp3 decoded = decodeMp3(mp3.string());
        EXPECT_TRUE(decoded.opened && decoded.clean && decoded.seconds > 0.5) << mp3;
        const std::string notes = readMidiFile(fs::path(mp3).replace_extension(".mid").string());
        EXPECT_NE(notes.find("note_on 60 100"), std::string::npos) << mp3 << ":\n" << notes;
    }
    for (const char* name : {"first", "second"})
        EXPECT_EQ(logOf(name).find("recording failed"), std::string::npos) << name << ":\n" << logOf(name);
}

}  // namespace

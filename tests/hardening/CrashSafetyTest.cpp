// The real program killed with SIGKILL at random moments: ten times during a drag of
// the scroll bar, which writes the preferences on every move, and ten times during a
// recording. Afterwards the preference file still reads, with a value the drag wrote
// or the one from before it, and once the program has started again every recording in
// the folder decodes, its notes beside it read, every note ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/hardening/Dice.h"
#include "tests/hardening/KilledRun.h"
#include "tests/hardening/PreferenceFile.h"
#include "tests/support/EarlierPreferences.h"
#include "tests/support/MidiTools.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 10;

// The single screen's bar lies along y 588, its track from x 320 to 960. A finger
// beginning near an end or moved past it puts the thumb at that end; a cancelled touch
// writes nothing more, so the drag writes exactly two values.
// The script goes on once the screen is there and its fade (0.3 s) is over, however
// long loading took: a drag begun on the loading scene wrote nothing, and that run was
// never killed.
constexpr const char* kLoaded = "waitfor SingleLayer\nwait 0.5\n";
std::string dragScript(int moves) {
    std::string script = std::string(kLoaded) + "down 1 950 588\n";
    for (int i = 0; i < moves; ++i) script += i % 2 ? "move 1 1280 588\nwait 0.017\n" : "move 1 0 588\nwait 0.017\n";
    return script + "cancel 1 1280 588\nwait 0.2\nquit\n";
}
std::string holdAtScript(int x) {
    return std::string(kLoaded) + "down 1 " + std::to_string(x) + " 588\nwait 0.1\ncancel 1 " + std::to_string(x) +
           " 588\nwait 0.2\nquit\n";
}
// Two keys in turn while the recorder runs, then the recording stopped.
std::string recordingScript() {
    std::string script = std::string(kLoaded) + "tap Button_record\n";
    for (int i = 0; i < 8; ++i)
        script += "down 1 304 100\nwait 0.15\nup 1 304 100\ndown 2 572 100\nwait 0.15\nup 2 572 100\n";
    return script + "tap Button_record\nwait 0.3\nquit\n";
}

// Run `run` of kKills dies at a random write within its own tenth of the first `writes`,
// so the earliest moments are always among them.
int killPoint(Dice& dice, int run, int writes) {
    const int slice = writes / kKills;
    return 1 + run * slice + dice.below(slice);
}

size_t countOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

uint64_t seedFromEnvironment() {
    const char* text = std::getenv("GLISSANDO_CRASH_SEED");
    const uint64_t seed = text && *text ? std::strtoull(text, nullptr, 0) : 4711;
    std::printf("kill seed %llu (set GLISSANDO_CRASH_SEED to replay another)\n", static_cast<unsigned long long>(seed));
    return seed;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    // A run folder with its script and a data folder holding the earlier preferences.
    std::unique_ptr<KilledRun> prepare(const std::string& name, const std::string& script, const std::string& watched,
                                       const std::string& prefix, int killAt) {
        const std::string folder = scratch / name;
        fs::create_directories(folder + "/data/recordings");
        std::ofstream(folder + "/script.txt") << script;
        std::ofstream(folder + "/data/preferences.xml") << kEarlierPreferences;
        auto run = std::make_unique<KilledRun>(folder, folder + "/" + watched, prefix, killAt);
        EXPECT_TRUE(run->start(GLISSANDO_PROGRAM)) << name;
        return run;
    }
    std::string data(const std::string& name) const { return scratch / name + "/data"; }

    // What the run left of the preferences: whole, with every value as before except
    // `single`, which is returned.
    std::optional<float> singleAfter(const std::string& name) {
        const std::optional<PreferenceFile> file = PreferenceFile::read(data(name) + "/preferences.xml");
        if (!file) {
            ADD_FAILURE() << name << ": the preference file is gone or does not read";
            return std::nullopt;
        }
        EXPECT_EQ(file->findImplausible(), "") << name;
        const std::optional<PreferenceFile> earlier = PreferenceFile::read(scratch / "earlier.xml");
        for (const auto& [key, entry] : earlier->getEntries()) {
            if (key == "single") continue;
            auto it = file->getEntries().find(key);
            EXPECT_TRUE(it != file->getEntries().end() && it->second.text == entry.text) << name << ": " << key;
        }
        return file->getFloat("single");
    }

    void SetUp() override {
        ASSERT_FALSE(scratch.getPath().empty());
        std::ofstream(scratch / "earlier.xml") << kEarlierPreferences;
    }

    TempFolder scratch = TempFolder::inMemory();
    Dice dice{seedFromEnvironment()};
};

TEST_F(CrashSafetyTest, KilledMidDragThePreferencesHoldTheLastValueOrAnEarlierOne) {
    constexpr int kMoves = 300;
    // Every move writes the file: a temporary made, written, closed and renamed over it.
    constexpr int kLeastWrites = 4 * kMoves;
    std::vector<std::unique_ptr<KilledRun>> runs;
    runs.push_back(prepare("left", holdAtScript(330), "data", "preferences.xml", 0));
    runs.push_back(prepare("right", holdAtScript(950), "data", "preferences.xml", 0));
    for (int i = 0; i < kKills; ++i)
        runs.push_back(prepare("drag" + std::to_string(i), dragScript(kMoves), "data", "preferences.xml",
                               killPoint(dice, i, kLeastWrites)));
    std::vector<KilledRun*> all;
    for (const auto& run : runs) all.push_back(run.get());
    KilledRun::finishAll(all);

    // The two values the drag writes, from runs that put the thumb at each end and exit.
    ASSERT_EQ(runs[0]->getStatus(), 0) << runs[0]->getLog();
    ASSERT_EQ(runs[1]->getStatus(), 0) << runs[1]->getLog();
    const std::optional<float> left = singleAfter("left");
    const std::optional<float> right = singleAfter("right");
    ASSERT_TRUE(left && right);
    ASSERT_LT(*left, *right);
    const std::set<float> written{kEarlierSingle, *left, *right};

    for (int i = 0; i < kKills; ++i) {
        const std::string name = "drag" + std::to_string(i);
        EXPECT_TRUE(runs[2 + size_t(i)]->wasKilled()) << name << " ended on its own:\n"
                                                      << runs[2 + size_t(i)]->getLog();
        const std::optional<float> single = singleAfter(name);
        EXPECT_TRUE(single && written.count(*single)) << name << ": single = " << (single ? *single : -1.0f);
    }
}

TEST_F(CrashSafetyTest, KilledMidRecordingEveryRecordingStillDecodes) {
    // A recording's file is made, then written a frame run at a time, about twelve a second.
    constexpr int kLeastWrites = 20;
    std::vector<std::unique_ptr<KilledRun>> runs;
    for (int i = 0; i < kKills; ++i)
        runs.push_back(prepare("record" + std::to_string(i), recordingScript(), "data/recordings", "",
                               killPoint(dice, i, kLeastWrites)));
    std::vector<KilledRun*> all;
    for (const auto& run : runs) all.push_back(run.get());
    KilledRun::finishAll(all);

    // The next start completes what each killed take left: a take killed before its
    // first frame of sound leaves no file at all.
    std::vector<std::unique_ptr<KilledRun>> restarts;
    for (int i = 0; i < kKills; ++i) {
        const std::string name = "record" + std::to_string(i);
        EXPECT_TRUE(runs[size_t(i)]->wasKilled()) << name << " ended on its own:\n" << runs[size_t(i)]->getLog();
        std::ofstream(scratch / name + "/script.txt") << "quit\n";
        restarts.push_back(std::make_unique<KilledRun>(scratch / name, scratch / name, "", 0));
        EXPECT_TRUE(restarts.back()->start(GLISSANDO_PROGRAM)) << name;
    }
    std::vector<KilledRun*> again;
    for (const auto& run : restarts) again.push_back(run.get());
    KilledRun::finishAll(again);

    size_t recordings = 0;
    size_t notesKept = 0;
    for (int i = 0; i < kKills; ++i) {
        const std::string name = "record" + std::to_string(i);
        for (const fs::directory_entry& entry : fs::directory_iterator(data(name) + "/recordings")) {
            fs::path mp3 = entry.path();
            if (mp3.extension() == ".mid") {
                EXPECT_TRUE(fs::exists(mp3.replace_extension(".mp3"))) << name << ": notes without a recording";
                continue;
            }
            ++recordings;
            const DecodedMp3 decoded = decodeMp3(mp3.string());
            EXPECT_TRUE(decoded.opened && decoded.clean && decoded.seconds > 0)
                << name << ": " << mp3.filename() << " (" << entry.file_size() << " bytes, killed after "
                << runs[size_t(i)]->getEventsSeen() << " writes) holds no sound that decodes";
            // Its notes read, every one ended, up to about a frame before the kill.
            const std::string notes = readMidiFile(fs::path(mp3).replace_extension(".mid").string());
            EXPECT_EQ(notes.rfind("format 0 tracks 1\n", 0), 0u) << name << ":\n" << notes;
            EXPECT_EQ(countOf(notes, "note_on"), countOf(notes, "note_off")) << name << ":\n" << notes;
            notesKept += countOf(notes, "note_on");
        }
        EXPECT_EQ(singleAfter(name), kEarlierSingle) << name;
    }
    EXPECT_GT(notesKept, 0u);
    EXPECT_GT(recordings, 0u);
}

}  // namespace

// The program as a user meets it: two takes recorded, the list opened, one take played,
// renamed through the text box, shared, the other deleted; then the list opened again
// shows exactly what the folder holds. Paced in real time, as the recorder needs.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Design points of the list's rows as its layout places them (the card at (865, 615)).
constexpr const char* kPlayRow0 = "545 493";
constexpr const char* kPlayRow1 = "545 381";
constexpr const char* kRenameRow0 = "1057 475";
constexpr const char* kShareRow0 = "1127 475";
constexpr const char* kDeleteRow1 = "1197 363";
// The rename dialog's OK, on a 640 × 360 card centred on the screen.
constexpr const char* kDialogOk = "503 225";

std::string tapAt(const char* point) { return std::string("down 0 ") + point + "\nup 0 " + point + "\nwait 0.3\n"; }

const std::string kScript =
    std::string("waitfor SingleLayer\nwait 0.5\n") +
    "tap Button_record\nwait 1.2\ntap Button_record\nwait 0.3\n"
    "tap Button_record\nwait 1.2\ntap Button_record\nwait 0.5\n"
    "tap Button_list\nwait 0.7\nscreenshot recordings.png\n" +
    tapAt(kPlayRow0) + tapAt(kPlayRow0) + tapAt(kRenameRow0) + "type !\nwait 0.2\nscreenshot rename.png\n" +
    tapAt(kDialogOk) + tapAt(kShareRow0) + tapAt(kDeleteRow1) +
    "key back\nwait 0.6\n"
    "tap Button_list\nwait 0.7\n" +
    tapAt(kPlayRow0) + tapAt(kPlayRow0) + tapAt(kPlayRow1) +
    "key back\nwait 0.6\n"
    "tap Button_set\nwait 0.7\nscreenshot settings.png\nkey back\nwait 0.6\n"
    "keydown F2\nkeyup F2\nwaitfor Damper\nwait 0.5\ntap Damper\nwait 0.3\nkey back\nwait 0.6\nquit\n";

class PanelsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "music");
        std::ofstream(folder / "script.txt") << kScript;
    }
    void TearDown() override {
        if (HasFailure()) temporary.keep();
    }

    int run(const std::string& options = "") {
        return runProgram(
            GLISSANDO_PROGRAM,
            "--verbose --offscreen " + options + " --script script.txt --data-dir '" + (folder / "data").string() + "'",
            (folder / "log.txt").string(),
            std::string(kNoDisplay) + " XDG_MUSIC_DIR='" + (folder / "music").string() + "'", folder.string());
    }
    std::vector<std::string> logLines() const {
        std::ifstream in(folder / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::vector<std::string> namesIn(const fs::path& path) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The file names the list logged as it played or shared them, in order.
    static std::vector<std::string> played(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& known) {
        std::vector<std::string> names;
        for (const std::string& line : lines)
            for (const std::string& name : known)
                if (line == "D/stage: " + name) names.push_back(name);
        return names;
    }

    TempFolder temporary;
    fs::path folder{temporary.getPath()};
};

TEST_F(PanelsProgramTest, RecordPlayRenameShareDeleteAndTheFolderHoldsWhatTheListShows) {
    ASSERT_EQ(run(), 0) << "see " << (folder / "log.txt");
    const std::vector<std::string> lines = logLines();
    const std::regex recording(".*recording into .*/recordings/(.*\\.mp3)$");
    std::vector<std::string> takes;
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_match(line, match, recording)) takes.push_back(match[1]);
    ASSERT_EQ(takes.size(), 2u);
    // The later take sorts first; its name gets the typed "!".
    const std::string newer = takes[1], older = takes[0];
    const std::string renamed = newer.substr(0, newer.size() - 4) + "!.mp3";
    // Each take's MIDI file beside it is renamed, shared and deleted with it.
    const std::string renamedTake = newer.substr(0, newer.size() - 4) + "!.mid";

    EXPECT_EQ(namesIn(folder / "data" / "recordings"), (std::vector<std::string>{renamedTake, renamed}));
    EXPECT_EQ(namesIn(folder / "music"), (std::vector<std::string>{renamedTake, renamed})) << "shared after the rename";
    const auto logged = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(logged("D/stage: newName = " + renamed.substr(0, renamed.size() - 4)));
    EXPECT_TRUE(logged("D/stage: 删除文件成功:" + (folder / "data" / "recordings" / older).string()));
    // First opening: the newer take played, then shared under its new name; second
    // opening: only the renamed one is there to play, and the place of a second row is empty.
    EXPECT_EQ(played(lines, {newer, older, renamed}), (std::vector<std::string>{newer, renamed, renamed}));

    // F2 opened the program's settings, where the damper went on, kept in their own file.
    std::ifstream settings(folder / "data" / "settings.xml");
    const std::string kept((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("<entry key=\"damper\" type=\"bool\">true</entry>"), std::string::npos) << kept;

    for (const char* shot : {"recordings.png", "rename.png", "settings.png"}) {
        SDL_Surface* picture = IMG_Load((folder / shot).c_str());
        ASSERT_NE(picture, nullptr) << shot;
        EXPECT_EQ(picture->w, 1280);
        SDL_FreeSurface(picture);
    }
}

// The rename box edits as a desktop text box: Ctrl+A and typing replace the name, Home
// goes to its start, Enter renames; Escape gives a rename up and leaves the list open.
TEST_F(PanelsProgramTest, TheRenameBoxTakesTheKeysOfATextBox) {
    fs::create_directories(folder / "data/recordings");
    fs::copy_file(fs::path(GLISSANDO_SOURCE_DIR) / "Resources/res/sounds/w_40.mp3",
                  folder / "data/recordings/take.mp3");
    const auto press = [](const std::string& key) { return "keydown " + key + "\nkeyup " + key + "\n"; };
    std::ofstream(folder / "script.txt") << "waitfor SingleLayer\nwait 0.5\ntap Button_list\nwait 0.7\n" +
                                                tapAt(kRenameRow0) + "keydown Left Ctrl\n" + press("a") +
                                                "keyup Left Ctrl\ntype song\n" + press("Home") + "type my-\n" +
                                                press("Return") + "wait 0.3\n" + tapAt(kRenameRow0) + "type x\n" +
                                                press("Escape") + "wait 0.3\n" + tapAt(kPlayRow0) + "quit\n";
    ASSERT_EQ(run("--fast"), 0) << "see " << (folder / "log.txt");
    EXPECT_EQ(namesIn(folder / "data/recordings"), std::vector<std::string>{"my-song.mp3"});
    const std::vector<std::string> lines = logLines();
    const auto logged = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(logged("D/stage: newName = my-song"));
    EXPECT_FALSE(logged("D/stage: newName = my-songx"));
    EXPECT_TRUE(logged("D/stage: my-song.mp3")) << "the list stayed open after Escape and played the take";
}

}  // namespace

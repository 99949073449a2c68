// Glides in the real program, offscreen and fast: a finger crossing the white keys along
// their fronts at 50, 100 and 200 keys a second, its touch reported 60 times a second, on
// every screen at both ends of the zoom. The recording's MIDI take lists the keys that
// sounded: each key crossed, once, in order; a key another finger holds on the way is
// passed over, not struck again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/MidiTools.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr float kSmallestZoom = 0.1836969f;  // all 52 white keys across the screen
constexpr float kLargestZoom = 1.5f;         // the settings panel's largest: 6.4 white keys across
constexpr float kWhitePitch = 134;
constexpr double kReportSeconds = 1.0 / 60;
constexpr int kSpeeds[] = {50, 100, 200};  // white keys a second

// The MIDI note of white key `index` (A0 = 21).
int noteOfWhite(int index) {
    if (index < 2) return 21 + 2 * index;
    constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
    return 24 + 12 * ((index - 2) / 7) + kSteps[(index - 2) % 7];
}

struct Case {
    const char* name;
    int curIndex;          // 0 duel, 1 single, 2 double
    const char* scaleKey;  // the screen's stored zoom
    float zoom;
    int firstKey, lastKey;  // the white keys the glide crosses, all on screen
    float y;                // along the fronts of the bottom keyboard's white keys
    float topY;             // the same on the top keyboard; 0 where there is none
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"SingleSmallest", 1, "sgScale", kSmallestZoom, 8, 43, 50, 0},
    {"SingleLargest", 1, "sgScale", kLargestZoom, 23, 28, 50, 0},
    {"DoubleSmallest", 2, "dbScale", kSmallestZoom, 8, 43, 50, 376},
    {"DoubleLargest", 2, "dbScale", kLargestZoom, 23, 28, 50, 376},
    {"DuelSmallest", 0, "pkScale", kSmallestZoom, 8, 43, 50, 670},
    {"DuelLargest", 0, "pkScale", kLargestZoom, 23, 28, 50, 670},
};

// Screen x of white key `index`'s middle, the keyboard centred (as at first run).
float middleOf(int index, float zoom) {
    const float width = 52 * kWhitePitch * zoom;
    return (kWhitePitch * float(index) + kWhitePitch / 2) * zoom - (width - 1280) / 2;
}

// Finger `id` from the first key's middle to the last's, a report every 60th of a second.
void glide(std::ostringstream& script, const Case& c, int id, float y, int keysPerSecond) {
    const float from = middleOf(c.firstKey, c.zoom), to = middleOf(c.lastKey, c.zoom);
    const float step = float(keysPerSecond * kReportSeconds) * kWhitePitch * c.zoom;
    script << "down " << id << ' ' << from << ' ' << y << "\nwait " << kReportSeconds << '\n';
    for (float x = from + step; x < to + step; x += step)
        script << "move " << id << ' ' << std::min(x, to) << ' ' << y << "\nwait " << kReportSeconds << '\n';
    script << "up " << id << ' ' << to << ' ' << y << "\nwait 0.2\n";
}

std::vector<int> whiteNotes(int first, int last, int except = -1) {
    std::vector<int> notes;
    for (int i = first; i <= last; ++i)
        if (i != except) notes.push_back(noteOfWhite(i));
    return notes;
}

class GlideProgramTest : public testing::TestWithParam<Case> {
protected:
    int run(const Case& c, const std::string& script) {
        fs::create_directories(folder / "data");
        std::ofstream(folder / "data/preferences.xml")
            << "<?xml version=\"1.0\"?>\n<preferences>\n"
            << "  <entry key=\"curIndex\" type=\"int\">" << c.curIndex << "</entry>\n"
            << "  <entry key=\"isHaveSaveFileXml\" type=\"bool\">true</entry>\n"
            << "  <entry key=\"" << c.scaleKey << "\" type=\"float\">" << std::setprecision(9) << c.zoom << "</entry>\n"
            << "</preferences>\n";
        std::ofstream(folder / "script.txt") << "waitfor Button_record\nwait 0.5\ntap Button_record\nwait 0.3\n"
                                             << script << "tap Button_record\nwait 0.3\nquit\n";
        return runProgram(GLISSANDO_PROGRAM, "--offscreen --fast --script script.txt --data-dir data", "log.txt",
                          kNoDisplay, folder.string());
    }

    // The notes the take's note ons hold, in order.
    std::vector<int> notesOfTake() {
        std::vector<fs::path> takes;
        for (const auto& entry : fs::directory_iterator(folder / "data/recordings"))
            if (entry.path().extension() == ".mid") takes.push_back(entry.path());
        EXPECT_EQ(takes.size(), 1u);
        if (takes.empty()) return {};
        take = readMidiFile(takes[0].string());
        std::istringstream lines(take);
        std::vector<int> notes;
        for (std::string kind; lines >> kind;) {
            int note = 0;
            if (kind == "note_on" && lines >> note) notes.push_back(note);
            lines.ignore(1 << 20, '\n');
        }
        return notes;
    }

    TempFolder temp;
    fs::path folder = temp.getPath();
    std::string take;  // as mido reads it
};

// One run a screen and zoom: a glide at each speed; then at 100 keys a second with a
// second finger resting on a key in the way; then, where there is one, on the top keyboard.
TEST_P(GlideProgramTest, EveryWhiteKeyCrossedSoundsOnceInOrder) {
    const Case& c = GetParam();
    std::ostringstream script;
    std::vector<std::vector<int>> expected;
    for (int speed : kSpeeds) {
        glide(script, c, 1, c.y, speed);
        expected.push_back(whiteNotes(c.firstKey, c.lastKey));
    }
    const int held = c.firstKey + (c.lastKey - c.firstKey) / 2;
    script << "down 2 " << middleOf(held, c.zoom) << ' ' << c.y << "\nwait 0.1\n";
    glide(script, c, 1, c.y, 100);
    script << "up 2 " << middleOf(held, c.zoom) << ' ' << c.y << "\nwait 0.2\n";
    expected.push_back({noteOfWhite(held)});
    expected.push_back(whiteNotes(c.firstKey, c.lastKey, held));
    if (c.topY > 0) {
        glide(script, c, 1, c.topY, 200);
        expected.push_back(whiteNotes(c.firstKey, c.lastKey));
    }
    ASSERT_EQ(run(c, script.str()), 0) << "see " << folder / "log.txt";

    std::vector<int> all;
    for (const std::vector<int>& notes : expected) all.insert(all.end(), notes.begin(), notes.end());
    const std::vector<int> heard = notesOfTake();
    EXPECT_EQ(heard, all) << take;
}

INSTANTIATE_TEST_SUITE_P(Screens, GlideProgramTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

// The keyboard in the real program, offscreen. On the single screen at its smallest zoom
// a finger holds C♯4 while a second finger lands on the same spot, or while another
// finger glides and the first then moves a point: the mix the program writes must hold
// no C4, the white key under C♯4. A finger truly on C4 shows the mix's C4 is heard. On
// the duel screen the top keyboard's labels are drawn turned half a turn, as the player
// at the top edge reads them. The computer keyboard plays from a script: Z sounds C3
// alone; with the damper on a released key falls silent unless space holds sustain; with
// touch velocity on a press at a key's front edge sounds louder than one at its back.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "stage/platform/VoiceMixer.h"
#include "tests/e2e/Picture.h"
#include "tests/e2e/Wav.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr double kC4 = 261.63, kCSharp4 = 277.18;
using wav::bandLevel;
using wav::kRate;

// Design points on the single screen at its smallest zoom, the keyboard across the whole
// width: (588, 400) is on C♯4 and, beneath it, in C4's hit area; (628, 100) is E4, (652,
// 100) F4 and (575, 100) C4, all below the black keys.
struct Case {
    const char* name;
    const char* touches;
    bool c4Heard;
    size_t landingsThatTookAKey;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"SecondFingerOnTheHeldBlackKey",
     "down 1 588 400\nwait 1.0\ndown 2 588 400\nwait 0.5\nmove 2 589 400\nwait 1.0\n"
     "up 2 589 400\nup 1 588 400\n",
     false, 1},
    {"RestingFingerWhileAnotherGlides",
     "down 1 588 400\nwait 0.5\ndown 2 628 100\nwait 0.3\nmove 2 652 100\nwait 0.5\nmove 1 589 400\nwait 1.0\n"
     "up 1 589 400\nup 2 652 100\n",
     false, 2},
    {"FingerOnC4", "down 1 588 400\nwait 1.0\ndown 2 575 100\nwait 1.0\nup 1 588 400\nup 2 575 100\n", true, 2},
};

// Every key the app keeps, as a run after the first leaves them.
std::string preferences(int curIndex, float sgScale, bool labels) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<preferences>\n"
        << "  <entry key=\"curIndex\" type=\"int\">" << curIndex << "</entry>\n"
        << "  <entry key=\"isHaveSaveFileXml\" type=\"bool\">true</entry>\n"
        << "  <entry key=\"isText\" type=\"bool\">" << (labels ? "true" : "false") << "</entry>\n"
        << "  <entry key=\"sgScale\" type=\"float\">" << sgScale << "</entry>\n";
    for (const char* key : {"dbScale", "pkScale"}) xml << "  <entry key=\"" << key << "\" type=\"float\">1</entry>\n";
    for (const char* key : {"single", "pk1", "pk2", "double1", "double2"})
        xml << "  <entry key=\"" << key << "\" type=\"float\">0.5</entry>\n";
    xml << "</preferences>\n";
    return xml.str();
}

// The loudest the band gets over the whole mix, in 0.3 s windows every 0.05 s.
double peakLevel(const std::vector<float>& mix, double hertz) {
    const size_t window = kRate * 3 / 10, hop = kRate / 20;
    double peak = -120;
    for (size_t start = 0; start + window <= mix.size(); start += hop)
        peak = std::max(peak, bandLevel(mix, start, window, hertz));
    return peak;
}

class KeyboardProgramTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder / "data"); }
    void TearDown() override {
        if (HasFailure()) temporary.keep();
    }

    // Runs the script once the play screen is up (by 3.2 s on a fast run's clock), with
    // the preferences given and the program's own settings, "key=true" for each bool
    // named; `fast`, on the script's clock, which the mix then keeps exactly, however
    // loaded the machine.
    int run(const std::string& prefs, const std::string& script, std::vector<std::string> settingsOn = {},
            bool fast = false) {
        std::ofstream(folder / "data/preferences.xml") << prefs;
        std::ofstream settings(folder / "data/settings.xml");
        settings << "<?xml version=\"1.0\"?>\n<preferences>\n";
        for (const std::string& key : settingsOn)
            settings << "  <entry key=\"" << key << "\" type=\"bool\">true</entry>\n";
        settings << "</preferences>\n";
        settings.close();
        std::ofstream(folder / "script.txt") << "wait 3.2\nwaitfor Button_record\n" << script << "wait 0.3\nquit\n";
        return runProgram(GLISSANDO_PROGRAM,
                          std::string("--verbose --offscreen ") + (fast ? "--fast " : "") + "--script '" +
                              (folder / "script.txt").string() + "' --data-dir '" + (folder / "data").string() +
                              "' --audio-out '" + (folder / "mix.wav").string() + "'",
                          (folder / "log.txt").string());
    }
    size_t logCount(const std::string& line) const {
        std::ifstream in(folder / "log.txt");
        size_t count = 0;
        for (std::string text; std::getline(in, text);) count += text == line;
        return count;
    }

    TempFolder temporary;
    fs::path folder{temporary.getPath()};
};

class KeyboardMixTest : public KeyboardProgramTest, public testing::WithParamInterface<Case> {};

TEST_P(KeyboardMixTest, C4SoundsOnlyUnderAFingerOnIt) {
    const Case& c = GetParam();
    ASSERT_EQ(run(preferences(1, 0.1836969f, false), c.touches), 0) << "see " << folder / "log.txt";
    EXPECT_EQ(logCount("D/stage: break"), c.landingsThatTookAKey);
    const std::vector<float> mix = wav::read(folder / "mix.wav");
    ASSERT_GT(mix.size(), size_t(3 * kRate)) << "no mix written";
    const double cSharp4 = peakLevel(mix, kCSharp4), c4 = peakLevel(mix, kC4);
    // C♯4's onset leaks some 25 dB below its peak into C4's band; a struck C4 comes
    // within a few dB of C♯4.
    if (c.c4Heard) {
        EXPECT_GT(c4, cSharp4 - 6) << "C4 at " << c4 << " dB, C♯4 at " << cSharp4 << " dB";
    } else {
        EXPECT_LT(c4, cSharp4 - 15) << "C4 at " << c4 << " dB, C♯4 at " << cSharp4 << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, KeyboardMixTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Dark pixels of a label: the text, not the key's shading.
bool isInk(const Picture& picture, int x, int y) { return picture.at(x, y).brightness() < 60; }

struct InkBox {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
};

InkBox inkIn(const Picture& picture, int centreX, int fromY, int toY) {
    InkBox box;
    for (int x = centreX - 45; x <= centreX + 45; ++x)
        for (int y = fromY; y < toY; ++y)
            if (isInk(picture, x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
            }
    return box;
}

TEST_F(KeyboardProgramTest, TheDuelTopLabelsAreTheBottomOnesTurnedHalfATurn) {
    ASSERT_EQ(run(preferences(0, 1, true), "screenshot duel.png\n"), 0) << "see " << folder / "log.txt";
    const Picture duel(folder / "duel.png");
    ASSERT_TRUE(duel.isLoaded());
    // C4 to G4 at zoom 1, both keyboards centred: the labels near each keyboard's front edge.
    for (int white = 23; white <= 27; ++white) {
        SCOPED_TRACE(white);
        const int centreX = 134 * white + 67 - (6968 - 1280) / 2;
        const InkBox bottom = inkIn(duel, centreX, 6, 60), top = inkIn(duel, centreX, 660, 714);
        ASSERT_GT(bottom.right, bottom.left);
        ASSERT_EQ(top.right - top.left, bottom.right - bottom.left);
        ASSERT_EQ(top.top - top.bottom, bottom.top - bottom.bottom);
        // Each top pixel against the bottom label turned about its middle, and against it
        // only flipped top to bottom (mirror writing to the top player).
        int turnedMisses = 0, flippedMisses = 0;
        for (int x = top.left; x <= top.right; ++x) {
            for (int y = top.bottom; y <= top.top; ++y) {
                bool ink = isInk(duel, x, y);
                int mirroredY = bottom.bottom + top.top - y;
                turnedMisses += ink != isInk(duel, bottom.left + top.right - x, mirroredY);
                flippedMisses += ink != isInk(duel, bottom.left + x - top.left, mirroredY);
            }
        }
        EXPECT_LE(turnedMisses * 10, flippedMisses)
            << turnedMisses << " pixels differ, " << flippedMisses << " from mirror writing";
    }
}

// --- the computer keyboard, the damper and touch velocity ---------------------------------

constexpr const char* kSamples = GLISSANDO_SOURCE_DIR "/Resources/res/sounds/";

// A key sample decoded to mono at the mix's rate, on the mix's scale; empty when it
// does not decode as such.
std::vector<float> decodeSample(const std::string& name) {
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    std::vector<float> samples;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (handle && mpg123_open(handle, (std::string(kSamples) + name).c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate == kRate && channels == 1 &&
        encoding == MPG123_ENC_SIGNED_16) {
        std::vector<int16_t> buffer(4096);
        size_t done = 0;
        while (mpg123_read(handle, buffer.data(), buffer.size() * 2, &done) == MPG123_OK || done > 0) {
            samples.insert(samples.end(), buffer.begin(), buffer.begin() + long(done / 2));
            if (done == 0) break;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return samples;
}

// Where each sound starts: the first sample off silence after at least 50 ms of it.
std::vector<size_t> onsetsOf(const std::vector<float>& mix) {
    std::vector<size_t> onsets;
    size_t quiet = kRate;
    for (size_t i = 0; i < mix.size(); ++i) {
        if (std::abs(mix[i]) <= 30) {
            ++quiet;
            continue;
        }
        if (quiet >= size_t(kRate / 20)) onsets.push_back(i);
        quiet = 0;
    }
    return onsets;
}

// The level in dB of the mix over `seconds` from `at` seconds after `from`.
double levelAt(const std::vector<float>& mix, size_t from, double at, double seconds) {
    const size_t start = from + size_t(at * kRate), length = size_t(seconds * kRate);
    double sum = 0;
    for (size_t i = start; i < start + length && i < mix.size(); ++i) sum += double(mix[i]) * double(mix[i]);
    return 10 * std::log10(sum / double(length) + 1e-12);
}

TEST_F(KeyboardProgramTest, ZDownAndUpSoundsC3AndNothingElse) {
    ASSERT_EQ(run(preferences(1, 1, false), "keydown z\nwait 0.5\nkeyup z\nwait 1.0\n", {}, true), 0)
        << "see " << folder / "log.txt";
    const std::vector<float> mix = wav::read(folder / "mix.wav");
    const std::vector<float> c3 = decodeSample("w_17.mp3");
    ASSERT_GT(c3.size(), size_t(kRate));
    const std::vector<size_t> onsets = onsetsOf(mix);
    ASSERT_EQ(onsets.size(), 1u) << "one sound";
    // From its first frame to the run's end the mix is C3's sample at the voice gain,
    // ringing on after the release (the damper is off), and nothing besides.
    const size_t start = onsets[0], length = std::min(c3.size(), mix.size() - start);
    ASSERT_GT(length, size_t(kRate));
    size_t first = 0;
    while (std::abs(c3[first] * stage::VoiceMixer::kVoiceGain) <= 30) ++first;
    double signal = 0, residual = 0;
    for (size_t i = 0; i + first < length; ++i) {
        const double expected = c3[first + i] * stage::VoiceMixer::kVoiceGain;
        signal += expected * expected;
        const double difference = double(mix[start + i]) - expected;
        residual += difference * difference;
    }
    EXPECT_LT(10 * std::log10(residual / signal), -30) << "the mix differs from C3's sample";
}

TEST_F(KeyboardProgramTest, WithTheDamperAReleasedKeyFadesUnlessSustainIsHeld) {
    // Z (C3) held 0.5 s; then X (D3) held 0.5 s inside 1.1 s of space.
    ASSERT_EQ(run(preferences(1, 1, false),
                  "keydown z\nwait 0.5\nkeyup z\nwait 0.6\nkeydown space\nkeydown x\nwait 0.5\nkeyup x\n"
                  "wait 0.6\nkeyup space\nwait 0.5\n",
                  {"damper"}, true),
              0)
        << "see " << folder / "log.txt";
    const std::vector<float> mix = wav::read(folder / "mix.wav");
    const std::vector<size_t> onsets = onsetsOf(mix);
    ASSERT_EQ(onsets.size(), 2u) << "each note fell silent before the next";
    const double held = levelAt(mix, onsets[0], 0.45, 0.05), released = levelAt(mix, onsets[0], 0.75, 0.05);
    EXPECT_LT(released, held - 30) << "0.3 s after its key up";
    // Sustained, X rings on past its key up as a held key does, and stops once space is up.
    const double sustainedBefore = levelAt(mix, onsets[1], 0.45, 0.05);
    const double sustainedAfter = levelAt(mix, onsets[1], 0.75, 0.05);
    EXPECT_GT(sustainedAfter, sustainedBefore - 6) << "0.3 s after its key up, sustain held";
    EXPECT_LT(levelAt(mix, onsets[1], 1.4, 0.05), levelAt(mix, onsets[1], 1.05, 0.05) - 30) << "0.3 s after space up";
}

TEST_F(KeyboardProgramTest, WithTouchVelocityThePressAtTheFrontEdgeIsLouder) {
    // C4 on the single screen at zoom 1: its white picture from x 238 to 372 and y 0 to
    // 548, clear of C#4 at x 280. The damper ends each press before the next.
    ASSERT_EQ(run(preferences(1, 1, false),
                  "down 0 280 12\nwait 0.4\nup 0 280 12\nwait 0.6\ndown 0 280 540\nwait 0.4\nup 0 280 540\n"
                  "wait 0.5\n",
                  {"damper", "touchVelocity"}, true),
              0)
        << "see " << folder / "log.txt";
    const std::vector<float> mix = wav::read(folder / "mix.wav");
    const std::vector<size_t> onsets = onsetsOf(mix);
    ASSERT_EQ(onsets.size(), 2u);
    const double front = levelAt(mix, onsets[0], 0, 0.2), back = levelAt(mix, onsets[1], 0, 0.2);
    EXPECT_GT(front, back + 10) << "front " << front << " dB, back " << back << " dB";
}

}  // namespace

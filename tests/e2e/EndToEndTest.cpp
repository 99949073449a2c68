// The real program, offscreen, driven by a script from an empty data folder through
// every screen: loading, single (chord, glissando, a recording), start menu, double and
// duel (a finger on each keyboard). One run serves every case; they read its log, its
// screenshots, its preferences and its recording. It runs on the script's clock, which
// the mix keeps exactly: a loaded machine's real-time frames may lag the wall clock and
// catch up in a burst, and a recording's length would then say nothing of the app.
#include <gtest/gtest.h>

#include <mpg123.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/media/Mp3Duration.h"
#include "tests/e2e/Picture.h"
#include "tests/support/MidiTools.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Design points (origin bottom left). Single screen: the low part of the white keys.
// Double: the upper keyboard's white keys, then the lower one's. Duel: the top
// keyboard's white keys (mirrored: their front edge along the top), then the bottom one's.
constexpr const char* kScript = R"(# every screen of the app, from an empty data folder
wait 0.3
screenshot loading.png
waitfor SingleLayer
wait 0.5
screenshot single.png
# a chord
down 1 304 100
down 2 572 100
down 3 840 100
wait 0.3
screenshot chord.png
up 1 304 100
up 2 572 100
up 3 840 100
wait 0.3
# a glissando: one finger gliding to the right over four keys
down 4 304 100
wait 0.1
move 4 438 100
wait 0.1
move 4 572 100
wait 0.1
move 4 706 100
wait 0.1
screenshot glide.png
up 4 706 100
wait 0.3
# a recording of two notes
tap Button_record
wait 0.5
down 1 438 100
wait 0.4
up 1 438 100
down 1 706 100
wait 0.4
up 1 706 100
wait 2.0
tap Button_record
wait 0.5
tap Button_main
wait 1.0
screenshot start-menu.png
tap Button_3
wait 1.0
screenshot double.png
down 1 304 380
down 2 840 70
wait 0.3
screenshot double-held.png
up 1 304 380
up 2 840 70
wait 0.3
tap Button_main
wait 1.0
tap Button_1
wait 1.0
screenshot duel.png
down 1 304 670
down 2 840 70
wait 0.3
screenshot duel-held.png
up 1 304 670
up 2 840 70
wait 0.5
quit
)";

// What the recording covers: from the first tap on the record button to the second.
constexpr double kRecordedSeconds = 0.5 + 0.4 + 0.4 + 2.0;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

size_t countOf(const std::string& text, const std::string& fragment) {
    size_t count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// The loudest sample of a decoded MP3, 0..32767; -1 when it does not decode.
int peakOf(const fs::path& mp3) {
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return -1;
    int peak = -1;
    if (mpg123_open(handle, mp3.c_str()) == MPG123_OK) {
        std::vector<int16_t> buffer(4096);
        size_t done = 0;
        int status = MPG123_OK;
        while ((status = mpg123_read(handle, buffer.data(), buffer.size() * 2, &done)) == MPG123_OK ||
               status == MPG123_NEW_FORMAT) {
            for (size_t i = 0; i < done / 2; ++i) peak = std::max(peak, std::abs(int(buffer[i])));
        }
        if (status != MPG123_DONE) peak = -1;
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return peak;
}

class EndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temporary.emplace();
        folder = temporary->getPath();
        fs::create_directories(folder / "data");
        std::ofstream(folder / "script.txt") << kScript;
        exitCode = runProgram(GLISSANDO_PROGRAM,
                              "--verbose --offscreen --fast --script '" + (folder / "script.txt").string() +
                                  "' --data-dir '" + (folder / "data").string() + "'",
                              (folder / "log.txt").string());
        log = readAll(folder / "log.txt");
    }
    static void TearDownTestSuite() {
        if (::testing::Test::HasFailure()) temporary->keep();
        temporary.reset();
    }
    void SetUp() override { ASSERT_EQ(exitCode, 0) << log; }

    static Picture shot(const std::string& name) { return Picture(folder / name); }
    // The part of the log between two lines that contain the markers (or its ends).
    static std::string logBetween(const std::string& from, const std::string& to, size_t toOccurrence = 0) {
        size_t begin = from.empty() ? 0 : log.find(from);
        size_t end = begin;
        for (size_t i = 0; i <= toOccurrence && end != std::string::npos; ++i) end = log.find(to, end + 1);
        return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    static inline std::optional<TempFolder> temporary;
    static inline fs::path folder;
    static inline int exitCode = -1;
    static inline std::string log;
};

TEST_F(EndToEndTest, StartsOnTheLoadingPictureAndOpensTheSingleScreenFirst) {
    const Picture loading = shot("loading.png");
    const Picture original(fs::path(GLISSANDO_SOURCE_DIR) / "Resources/res/picture/loading.jpg");
    ASSERT_TRUE(loading.isLoaded());
    ASSERT_TRUE(original.isLoaded());
    ASSERT_EQ(loading.width(), original.width());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{640, 360}, {100, 600}, {640, 80}, {1200, 40}}) {
        EXPECT_LE(loading.at(x, y).distance(original.at(x, y)), 9) << x << "," << y;
    }

    // The single screen's keys: white low down, black above them, across the width.
    const Picture single = shot("single.png");
    ASSERT_TRUE(single.isLoaded());
    for (int x : {170, 304, 572, 974}) EXPECT_GT(single.at(x, 100).brightness(), 200) << x;
    for (int x : {103, 371, 773}) EXPECT_LT(single.at(x, 300).brightness(), 80) << x;

    // The host is asked for its advertisement once, before any key is played, and
    // the start menu is not shown on the way.
    EXPECT_EQ(countOf(log, "showEnterAd"), 1u);
    EXPECT_LT(log.find("showEnterAd"), log.find("D/stage: break"));
    EXPECT_LT(log.find("D/stage: break"), log.find("ShowInterstitialGame"));
    EXPECT_EQ(countOf(log, "Assert failed"), 0u) << log;
}

TEST_F(EndToEndTest, AChordPressesThreeKeysAndAGlissandoFollowsTheFinger) {
    const Picture rest = shot("single.png");
    const Picture chord = shot("chord.png");
    const Picture glide = shot("glide.png");
    ASSERT_TRUE(chord.isLoaded());
    ASSERT_TRUE(glide.isLoaded());
    for (int x : {304, 572, 840}) EXPECT_GT(chord.at(x, 100).distance(rest.at(x, 100)), 20) << x;
    EXPECT_LE(chord.at(438, 100).distance(rest.at(438, 100)), 3);
    // Held where the finger is now, released where it was.
    EXPECT_GT(glide.at(706, 100).distance(rest.at(706, 100)), 20);
    for (int x : {304, 438, 572}) EXPECT_LE(glide.at(x, 100).distance(rest.at(x, 100)), 3) << x;
    // Three fingers and one gliding finger took a key each on landing.
    EXPECT_EQ(countOf(logBetween("showEnterAd", "recording into"), "D/stage: break"), 4u);
}

TEST_F(EndToEndTest, TheRecordingIsAPlayableMp3OfItsLengthWithItsNotesBesideIt) {
    std::vector<fs::path> recordings;
    for (const auto& entry : fs::directory_iterator(folder / "data/recordings")) recordings.push_back(entry.path());
    std::sort(recordings.begin(), recordings.end());
    ASSERT_EQ(recordings.size(), 2u);
    const fs::path& take = recordings[0];
    const fs::path& mp3 = recordings[1];
    EXPECT_EQ(mp3.extension(), ".mp3");
    EXPECT_NEAR(Mp3Duration::secondsOf(mp3.string()), kRecordedSeconds, 0.5);
    // The two notes played while recording are in it.
    EXPECT_GT(peakOf(mp3), 1000);
    // And in the MIDI file of the same name: D4, then F4, each let go before the next.
    EXPECT_EQ(take, fs::path(mp3).replace_extension(".mid"));
    std::string notes;
    std::istringstream read(readMidiFile(take.string()));
    for (std::string line; std::getline(read, line);) notes += line.substr(0, line.rfind(' ')) + "; ";
    EXPECT_EQ(notes, "format 0 tracks; note_on 62 100; note_off 62 0; note_on 65 100; note_off 65 0; length; ");
}

TEST_F(EndToEndTest, TheStartMenuLeadsToTheDoubleAndTheDuelScreens) {
    const Picture menu = shot("start-menu.png");
    const Picture background(fs::path(GLISSANDO_SOURCE_DIR) / "Resources/res/picture/s_bg.jpg");
    ASSERT_TRUE(menu.isLoaded());
    ASSERT_TRUE(background.isLoaded());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{20, 700}, {1260, 700}, {640, 40}}) {
        EXPECT_LE(menu.at(x, y).distance(background.at(x, y)), 9) << x << "," << y;
    }
    // One interstitial for each of the two visits.
    EXPECT_EQ(countOf(log, "ShowInterstitialGame"), 2u);

    // Double: two keyboards one above the other, a bar between them.
    const Picture twin = shot("double.png");
    ASSERT_TRUE(twin.isLoaded());
    EXPECT_GT(twin.at(304, 380).brightness(), 200);
    EXPECT_GT(twin.at(304, 70).brightness(), 200);
    EXPECT_LT(twin.at(120, 290).brightness(), 80);
    // Duel: the top keyboard's white keys meet the top edge, the bottom one's the bottom.
    const Picture duel = shot("duel.png");
    ASSERT_TRUE(duel.isLoaded());
    EXPECT_GT(duel.at(304, 710).brightness(), 200);
    EXPECT_GT(duel.at(304, 10).brightness(), 200);
    EXPECT_LT(duel.at(120, 360).brightness(), 80);

    const std::string prefs = readAll(folder / "data/preferences.xml");
    EXPECT_NE(prefs.find(R"(<entry key="curIndex" type="int">0</entry>)"), std::string::npos) << prefs;
}

TEST_F(EndToEndTest, BothKeyboardsOfTheDoubleAndTheDuelScreensPlay) {
    struct Case {
        const char* rest;
        const char* held;
        int upperY;
    };
    for (const Case& c : {Case{"double.png", "double-held.png", 380}, Case{"duel.png", "duel-held.png", 670}}) {
        SCOPED_TRACE(c.held);
        const Picture rest = shot(c.rest);
        const Picture held = shot(c.held);
        ASSERT_TRUE(held.isLoaded());
        EXPECT_GT(held.at(304, c.upperY).distance(rest.at(304, c.upperY)), 20);
        EXPECT_GT(held.at(840, 70).distance(rest.at(840, 70)), 20);
    }
    EXPECT_EQ(countOf(logBetween("ShowInterstitialGame", "ShowInterstitialGame"), "D/stage: break"), 2u);
    EXPECT_EQ(countOf(log.substr(log.rfind("ShowInterstitialGame")), "D/stage: break"), 2u);
}

}  // namespace

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/media/Mp3Duration.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program with a scrubbed display environment; stderr goes to a file.
class ProgramTest : public ::testing::Test {
protected:
    int run(const std::string& arguments, const std::string& environment = kNoDisplay) {
        return runProgram(GLISSANDO_PROGRAM, arguments, (folder / "stderr.txt").string(), environment);
    }
    std::string script(const std::string& text) {
        std::ofstream(folder / "script.txt") << text;
        return (folder / "script.txt").string();
    }
    std::string errors() const {
        std::ifstream in(folder / "stderr.txt");
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    TempFolder temporary;
    fs::path folder{temporary.getPath()};
};

// The samples of a 16-bit WAV the program wrote, interleaved; empty when it is not one.
std::vector<int16_t> wavSamples(const fs::path& path) {
    std::ifstream wav(path, std::ios::binary);
    char header[44] = {};
    if (!wav.read(header, sizeof header) || std::string(header, 4) != "RIFF") return {};
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, header + 40, 4);
    std::vector<int16_t> samples(dataBytes / 2);
    wav.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // A file shorter than its header claims fails the read and counts as no recording at all,
    // rather than as one padded with zeros.
    return wav ? samples : std::vector<int16_t>{};
}

// The recordings in a folder, without the MIDI files of their notes beside them.
std::vector<fs::path> mp3sIn(const fs::path& folder) {
    std::vector<fs::path> mp3s;
    // Throws when the folder does not exist. The order of the entries is unspecified, so callers
    // check that there is exactly one before using it.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".mp3") mp3s.push_back(entry.path());
    return mp3s;
}

// The first stereo frame with sound.
size_t onsetFrame(const std::vector<int16_t>& samples) {
    auto loud = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(int{s}) > 100; });
    return static_cast<size_t>(loud - samples.begin()) / 2;
}

TEST_F(ProgramTest, OffscreenScriptWritesItsScreenshotsBesideItself) {
    std::string path = script("wait 0.1\nscreenshot shot.png\ndown 0 640 360\nwait 0.05\nup 0 640 360\nquit\n");
    ASSERT_EQ(run("--offscreen --fast --width 320 --height 240 --script " + path), 0) << errors();
    // A relative screenshot path is looked for in the script's folder, not in the directory the
    // test was started from.
    SDL_Surface* shot = IMG_Load((folder / "shot.png").c_str());
    ASSERT_NE(shot, nullptr) << errors();
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 240);
    SDL_FreeSurface(shot);
}

// Paced offscreen frames keep real time, so the mix written covers the run, silences included.
TEST_F(ProgramTest, AudioOutWritesTheMixOfTheWholeRun) {
    std::string path = script("wait 0.4\nquit\n");
    ASSERT_EQ(run("--offscreen --script " + path + " --audio-out " + (folder / "mix.wav").string()), 0) << errors();
    std::ifstream wav(folder / "mix.wav", std::ios::binary);
    char header[44] = {};
    ASSERT_TRUE(wav.read(header, sizeof header)) << errors();
    EXPECT_EQ(std::string(header, 4), "RIFF");
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, header + 40, 4);
    uint32_t bytesPerSecond = 0;
    // Offset 28 of the header holds the bytes per second. For 48000 stereo frames of 16 bits that
    // is 192000, so the data must be larger than 48000 bytes.
    std::memcpy(&bytesPerSecond, header + 28, 4);
    EXPECT_GT(dataBytes, bytesPerSecond / 4) << "at least a quarter second of a 0.4 s run";
}

TEST_F(ProgramTest, AnAudioOutThatCannotBeWrittenFailsTheRun) {
    const std::string path = script("wait 0.5\nquit\n");
    // The two paths fail at different moments: /dev/full can be opened but refuses what is written
    // to it, while a file in a missing folder cannot even be created.
    for (const std::string& out : {std::string("/dev/full"), (folder / "no-such-folder/mix.wav").string()}) {
        EXPECT_EQ(run("--offscreen --fast --script " + path + " --audio-out " + out), 1) << out;
        EXPECT_NE(errors().find("cannot write the sound to \"" + out + "\""), std::string::npos) << errors();
        EXPECT_NE(errors().find("W/stage: Cannot "), std::string::npos) << errors();
    }
}

// Frames as fast as they go still give the script's own time: the file is exactly the
// script's length, and the note sounds as it does when the same script runs in real time.
TEST_F(ProgramTest, AFastRunWritesTheSoundOfARealTimeRun) {
    // A fast run's play screen is up by 3.0 s; a loaded real-time run may still be loading.
    const std::string path =
        script("wait 3.0\nwaitfor SingleLayer\ndown 0 170 100\nwait 0.3\nup 0 170 100\nwait 2.7\nquit\n");
    // Each run gets its own data folder as well, so nothing the first one stores can change the
    // second.
    const fs::path fastWav = folder / "fast.wav", realWav = folder / "real.wav";
    ASSERT_EQ(run("--offscreen --fast --script " + path + " --data-dir " + (folder / "fast").string() +
                  " --audio-out " + fastWav.string()),
              0)
        << errors();
    ASSERT_EQ(run("--offscreen --script " + path + " --data-dir " + (folder / "real").string() + " --audio-out " +
                  realWav.string()),
              0)
        << errors();
    const std::vector<int16_t> fast = wavSamples(fastWav), real = wavSamples(realWav);
    // The waits add up to 3.0 + 0.3 + 2.7 = 6.0 seconds, or 288000 frames. This holds only if
    // waitfor costs no time, which is why the play screen has to be up before it.
    EXPECT_EQ(fast.size() / 2, 6.0 * 48000);
    const size_t fastOnset = onsetFrame(fast), realOnset = onsetFrame(real);
    // The press was due at 3.0 s; the sample's attack is within a millisecond of its start.
    EXPECT_GE(fastOnset, 3.0 * 48000);
    // 48 frames are one millisecond, so the onset must lie in frames 144000 to 144047.
    EXPECT_LT(fastOnset, 3.0 * 48000 + 48);
    // The note's first second, in interleaved samples.
    const size_t compared = 2 * 48000;
    // Both checks come before the loop because an onset in a silent or short file would send the
    // indexes past the end.
    ASSERT_LT(realOnset * 2 + compared, real.size());
    ASSERT_LT(fastOnset * 2 + compared, fast.size());
    int largestDifference = 0;
    // Each file is read from its own onset, since the real-time note may start at another frame. A
    // difference of 1 is the smallest step of a 16-bit sample.
    for (size_t i = 0; i < compared; ++i)
        largestDifference = std::max(largestDifference, std::abs(fast[2 * fastOnset + i] - real[2 * realOnset + i]));
    EXPECT_LE(largestDifference, 1) << "the first second of the note differs";
}

TEST_F(ProgramTest, AFastRunRecordsTakesOfTheirScriptedLength) {
    const std::string path = script("wait 3.0\ntap Button_record\nwait 20.0\ntap Button_record\nwait 0.5\nquit\n");
    ASSERT_EQ(run("--offscreen --fast --script " + path + " --data-dir " + (folder / "data").string()), 0) << errors();
    // The second tap must end the take and not begin another, so a single file is expected.
    const std::vector<fs::path> takes = mp3sIn(folder / "data/recordings");
    ASSERT_EQ(takes.size(), 1u);
    // From the first tap to the second, give or take the tap's hold and an MP3 frame.
    EXPECT_NEAR(Mp3Duration::secondsOf(takes[0].string()), 20.0, 0.15);
}

// Two presses on the first screen's keys, each heard after the moment the script had it
// due; the report names the sound device's period and queue.
TEST_F(ProgramTest, LatencyReportMeasuresEveryPressThatSounds) {
    std::string path = script(
        "waitfor SingleLayer\nwait 0.5\ndown 0 170 100\nwait 0.05\nup 0 170 100\nwait 0.013\n"
        "down 0 304 100\nwait 0.05\nup 0 304 100\nwait 0.3\nquit\n");
    std::string report = (folder / "report.txt").string();
    for (auto [option, period] : {std::pair{"", 256}, {" --audio-period 128", 128}}) {
        ASSERT_EQ(run("--offscreen --script " + path + " --data-dir " + (folder / "data").string() +
                      " --latency-report " + report + option),
                  0)
            << errors();
        std::map<std::string, double> figures;
        std::ifstream in(report);
        for (std::string word, name; in >> word;) {
            if (word == "FIGURE" && in >> name) in >> figures[name];
            in.ignore(1 << 20, '\n');
        }
        EXPECT_EQ(figures["audio.period"], period) << option;
        if (period != 256) continue;  // the device asked for another period; its presses are the same
        EXPECT_EQ(figures["input_to_first_mix.count"], 2);
        EXPECT_GT(figures["input_to_first_mix.median"], 0);
        EXPECT_EQ(figures["audio.queued_periods"], 1);
    }

    EXPECT_EQ(run("--offscreen --fast --script " + script("quit\n") + " --latency-report /no/such/folder/r.txt"), 1);
    EXPECT_NE(errors().find("cannot write the latency report"), std::string::npos) << errors();
}

TEST_F(ProgramTest, BadScriptsAndOptionsStopWithAMessage) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"--offscreen --fast --script " + script("wait 0.1\nwiat 1\n"), 2, "line 2: unknown command: \"wiat 1\""},
        {"--offscreen --fast --script " + (folder / "none.txt").string(), 2, "none.txt"},
        {"--offscreen", 2, "--offscreen needs --script"},
        {"--width wide", 2, "--width"},
        {"--audio-period 8", 2, "--audio-period takes a whole number of frames from 16 to 8192, not \"8\""},
        {"--colour", 2, "unknown option \"--colour\"\nglissando --help lists the options."},
        {"--midi-in keys", 2, "--midi-api, --midi-in, --midi-out and --midi-thru work with --midi only"},
        {"--midi --midi-api coreaudio", 2, "--midi-api takes \"alsa\" or \"jack\", not \"coreaudio\""},
        {"--midi --midi-out", 2, "--midi-out needs a value"},
        {"--audio pulse", 2, "--audio takes \"sdl\" or \"jack\", not \"pulse\""},
        {"--no-connect", 2, "--no-connect works with --audio jack only"},
        {"--offscreen --fast --audio jack --script " + (folder / "none.txt").string(), 2,
         "--fast keeps a clock of its own"},
        // A folder opens as a file that reads as nothing: no script would run and all be well.
        {"--offscreen --fast --script " + folder.string(), 2,
         "cannot read the script \"" + folder.string() + "\": Is a directory"},
        {"--resources " + (folder / "empty").string(), 2,
         "\"" + (folder / "empty").string() + "\" holds none of the app's files (such as res/picture/loading.jpg)"},
    };
    fs::create_directories(folder / "empty");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.exitCode) << c.arguments;
        EXPECT_NE(errors().find(c.message), std::string::npos) << c.arguments << " said: " << errors();
    }
}

// Debug lines reach the console only when asked for; warnings always do.
TEST_F(ProgramTest, TheConsoleShowsDebugLinesOnlyWhenAskedFor) {
    struct Case {
        std::string option;
        std::string environment;
        bool debug;
    };
    const Case cases[] = {
        {"", "", false},
        {"--verbose", "", true},
        {"", "GLISSANDO_LOG=debug", true},
        {"", "GLISSANDO_LOG=quiet", false},
    };
    const std::string path = script("wait 0.1\ntap no_such_node\n");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.option + " --offscreen --fast --script " + path, "-u DISPLAY " + c.environment), 1);
        const std::string said = errors();
        EXPECT_EQ(said.find("D/main: glissandoAppInit") != std::string::npos, c.debug)
            << c.option << c.environment << said;
        EXPECT_NE(said.find("E/stage: script line 2"), std::string::npos) << said;
    }
}

TEST_F(ProgramTest, HelpListsEveryOptionAndVersionNamesTheBuild) {
    std::string help = "glissando-help.txt";
    ASSERT_EQ(std::system((std::string(GLISSANDO_PROGRAM) + " --help >" + (folder / help).string()).c_str()), 0);
    std::ifstream in(folder / help);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* option :
         {"--offscreen",  "--script",   "--fast",       "--audio-out",      "--resources",    "--width",
          "--height",     "--data-dir", "--gift-count", "--latency-report", "--audio-period", "--audio",
          "--no-connect", "--midi",     "--midi-api",   "--midi-in",        "--midi-out",     "--midi-thru",
          "--verbose",    "--help",     "--version"})
        EXPECT_NE(text.str().find(std::string("\n  ") + option), std::string::npos) << option;

    ASSERT_EQ(std::system((std::string(GLISSANDO_PROGRAM) + " --version >" + (folder / help).string()).c_str()), 0);
    std::ifstream version(folder / help);
    std::string line;
    std::getline(version, line);
    EXPECT_EQ(line, "glissando " GLISSANDO_VERSION);
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Without --data-dir the preferences and settings live in $XDG_CONFIG_HOME/glissando and
// the window's size in $XDG_STATE_HOME/glissando; what an earlier version kept in the
// data folder moves there once, whole, and never over a file already there.
TEST_F(ProgramTest, WithoutADataDirFilesLiveInTheXdgFoldersWhereEarlierOnesMove) {
    const fs::path config = folder / "config/glissando", state = folder / "state/glissando",
                   data = folder / "data/glissando";
    const std::string environment = "-u DISPLAY -u WAYLAND_DISPLAY HOME=" + (folder / "home").string() +
                                    " XDG_CONFIG_HOME=" + config.parent_path().string() +
                                    " XDG_STATE_HOME=" + state.parent_path().string() +
                                    " XDG_DATA_HOME=" + data.parent_path().string();
    const std::string preferences =
        "<?xml version=\"1.0\"?>\n<preferences>\n  <entry key=\"curIndex\" type=\"int\">1</entry>\n"
        "  <entry key=\"isHaveSaveFileXml\" type=\"bool\">true</entry>\n"
        "  <entry key=\"single\" type=\"float\">0.30000001</entry>\n</preferences>\n";
    const std::string settings =
        "<?xml version=\"1.0\"?>\n<preferences>\n  <entry key=\"damper\" type=\"bool\">true</entry>\n</preferences>\n";
    fs::create_directories(data);
    std::ofstream(data / "preferences.xml") << preferences;
    std::ofstream(data / "settings.xml") << settings;
    std::ofstream(data / "window-size.txt") << "800 450\n";
    const std::string path = script("waitfor SingleLayer\ntap Button_record\nwait 0.5\ntap Button_record\nquit\n");
    ASSERT_EQ(run("--offscreen --fast --script " + path, environment), 0) << errors();
    EXPECT_NE(readAll(config / "preferences.xml").find("<entry key=\"single\" type=\"float\">0.30000001"),
              std::string::npos)
        << readAll(config / "preferences.xml");
    EXPECT_EQ(readAll(config / "settings.xml"), settings);
    EXPECT_EQ(readAll(state / "window-size.txt"), "800 450\n");
    EXPECT_EQ(mp3sIn(data / "recordings").size(), 1u) << "the takes stay where they were";
    for (const char* name : {"preferences.xml", "settings.xml", "window-size.txt"})
        EXPECT_FALSE(fs::exists(data / name)) << name;

    std::ofstream(data / "settings.xml") << "an earlier copy";
    ASSERT_EQ(run("--offscreen --fast --script " + script("quit\n"), environment), 0) << errors();
    EXPECT_EQ(readAll(data / "settings.xml"), "an earlier copy");
    EXPECT_EQ(readAll(config / "settings.xml"), settings);
    EXPECT_NE(errors().find("\"" + (data / "settings.xml").string() + "\" stays where it was"), std::string::npos)
        << errors();
}

// A data folder whose name is not UTF-8 ("caf" and the Latin-1 byte of "é") stays one
// folder: the preferences, the take, the list that plays it and the share that copies it
// all use the same bytes.
TEST_F(ProgramTest, ADataFolderWhoseNameIsNotUtf8StaysOneFolder) {
    const fs::path data = folder / "caf\xe9", music = folder / "music";
    const std::string path = script(
        "waitfor SingleLayer\nwait 0.3\ntap Button_record\nwait 1.0\ntap Button_record\nwait 0.3\n"
        "tap Button_list\nwait 0.7\ndown 0 545 493\nup 0 545 493\nwait 0.3\ntap Button_share\nwait 0.3\nquit\n");
    const std::string environment = std::string(kNoDisplay) + " XDG_CONFIG_HOME=" + (folder / "config").string() +
                                    " XDG_MUSIC_DIR=" + music.string();
    ASSERT_EQ(run("--verbose --offscreen --fast --script " + path + " --data-dir '" + data.string() + "'", environment),
              0)
        << errors();
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"caf\xe9", "music"}));
    EXPECT_TRUE(fs::is_regular_file(data / "preferences.xml"));
    ASSERT_TRUE(fs::is_directory(data / "recordings")) << errors();
    const std::vector<fs::path> takes = mp3sIn(data / "recordings");
    ASSERT_EQ(takes.size(), 1u) << errors();
    EXPECT_NE(errors().find("D/stage: " + takes[0].filename().string()), std::string::npos)
        << "the list played the take:\n"
        << errors();
    for (const char* ending : {".mp3", ".mid"}) {
        const fs::path take = fs::path(takes[0]).replace_extension(ending);
        EXPECT_EQ(readAll(music / take.filename()), readAll(take)) << ending << " was not shared:\n" << errors();
    }
    EXPECT_NE(errors().find("D/stage: notice: Copied to " + music.string() + "/"), std::string::npos) << errors();
}

// Two programs on one data folder, both started before either writes: the first picks
// the double screen and turns the damper on, the second, later, moves the single screen's
// keyboard and steps the keyboard level. Each wrote only what it changed: nothing of the
// first's is lost to the second's stale view.
TEST_F(ProgramTest, TwoProgramsOnOneDataFolderKeepEachOthersSettings) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::ofstream(data / "preferences.xml")
        << "<?xml version=\"1.0\"?>\n<preferences>\n  <entry key=\"curIndex\" type=\"int\">1</entry>\n"
           "  <entry key=\"isHaveSaveFileXml\" type=\"bool\">true</entry>\n"
           "  <entry key=\"single\" type=\"float\">0.30000001</entry>\n</preferences>\n";
    std::ofstream(folder / "first.txt") << "waitfor SingleLayer\nwait 0.5\ntap Button_main\nwait 1.0\ntap Button_3\n"
                                           "wait 0.5\nkeydown F2\nkeyup F2\nwaitfor Damper\nwait 0.5\ntap Damper\n"
                                           "wait 0.3\nkey back\nwait 0.5\nquit\n";
    std::ofstream(folder / "second.txt") << "waitfor SingleLayer\nwait 4.0\ndown 1 950 588\nwait 0.05\nmove 1 0 588\n"
                                            "wait 0.05\ncancel 1 0 588\nwait 0.3\nkeydown Down\nkeyup Down\nwait 0.3\n"
                                            "quit\n";
    const std::string program = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ") +
                                GLISSANDO_PROGRAM + " --offscreen --data-dir " + data.string() + " --script ";
    const std::string both = "(" + program + (folder / "first.txt").string() + " 2>" + (folder / "first.log").string() +
                             "; echo $? >" + (folder / "first.rc").string() + ") & " + program +
                             (folder / "second.txt").string() + " 2>" + (folder / "second.log").string() +
                             "; echo $? >" + (folder / "second.rc").string() + "; wait";
    ASSERT_EQ(std::system(("sh -c '" + both + "'").c_str()), 0);
    EXPECT_EQ(readAll(folder / "first.rc"), "0\n") << readAll(folder / "first.log");
    EXPECT_EQ(readAll(folder / "second.rc"), "0\n") << readAll(folder / "second.log");
    const std::string preferences = readAll(data / "preferences.xml");
    const std::string settings = readAll(data / "settings.xml");
    EXPECT_NE(preferences.find("<entry key=\"curIndex\" type=\"int\">2</entry>"), std::string::npos) << preferences;
    EXPECT_NE(preferences.find("<entry key=\"single\""), std::string::npos) << preferences;
    EXPECT_EQ(preferences.find("0.30000001"), std::string::npos) << "the second moved the keyboard\n" << preferences;
    EXPECT_NE(settings.find("<entry key=\"damper\" type=\"bool\">true</entry>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<entry key=\"keyboardLevel\" type=\"int\">9</entry>"), std::string::npos) << settings;
}

// SDL's dummy video driver gives the window, so its frames are the window's size.
TEST_F(ProgramTest, TheWindowOpensAtTheSizeItHadWhenLastClosed) {
    struct Case {
        std::string kept;
        std::string options;
        int width, height;
        std::string keptAfter;
    };
    // Without a usable kept size the window opens at 1280 by 720. Sizes given as options win over
    // the kept one and are kept in turn. An offscreen run neither reads the kept size nor changes
    // it.
    const Case cases[] = {
        {"", "", 1280, 720, "1280 720\n"},
        {"800 450\n", "", 800, 450, "800 450\n"},
        {"800 450\n", "--width 640 --height 360", 640, 360, "640 360\n"},
        {"wide\n", "", 1280, 720, "1280 720\n"},
        {"800 450\n", "--offscreen", 1280, 720, "800 450\n"},
    };
    const std::string path = script("wait 0.2\nscreenshot shot.png\nquit\n");
    const fs::path kept = folder / "data/window-size.txt";
    for (const Case& c : cases) {
        // Starts each case from an empty data folder, or the size kept by the case before would
        // decide this one.
        fs::remove_all(folder / "data");
        fs::create_directories(folder / "data");
        if (!c.kept.empty()) std::ofstream(kept) << c.kept;
        ASSERT_EQ(run(c.options + " --script " + path + " --data-dir " + (folder / "data").string(), "-u DISPLAY"), 0)
            << c.kept << c.options << errors();
        SDL_Surface* shot = IMG_Load((folder / "shot.png").c_str());
        ASSERT_NE(shot, nullptr) << errors();
        EXPECT_EQ(shot->w, c.width) << c.kept << c.options;
        EXPECT_EQ(shot->h, c.height) << c.kept << c.options;
        SDL_FreeSurface(shot);
        std::ifstream after(kept);
        // A file that does not exist reads as empty text, so a size that was never written fails
        // the comparison too.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), c.keptAfter) << c.kept << c.options;
        EXPECT_EQ(errors().find("holds no window size") != std::string::npos, c.kept == "wide\n") << errors();
    }
}

// Escape on the play screen quits only when pressed again within two seconds, and the
// recording that runs then is finished and kept.
TEST_F(ProgramTest, ASecondEscapeWithinTwoSecondsQuitsKeepingTheRecording) {
    // The second press comes 2.2 seconds after the first, too late to quit, and so counts as a new
    // first one. The third follows about 0.3 seconds later and quits, which leaves the last wait
    // and late.png undone. No quit command is needed.
    const std::string path = script(
        "waitfor SingleLayer\nwait 0.5\ntap Button_record\nwait 0.6\n"
        "key back\nwait 2.2\nkey back\nwait 0.3\nscreenshot stayed.png\nkey back\n"
        "wait 3\nscreenshot late.png\n");
    // The notices are debug lines, so without --verbose there would be nothing to count below.
    ASSERT_EQ(run("--verbose --offscreen --script " + path + " --data-dir " + (folder / "data").string()), 0)
        << errors();
    const std::string said = errors();
    // Two of the three presses show the notice; the third quits instead. A count of 1 would mean
    // that the late press had already quit.
    size_t notices = 0;
    for (size_t at = said.find("D/stage: notice: Press Esc again to quit"); at != std::string::npos;
         at = said.find("D/stage: notice: Press Esc again to quit", at + 1))
        ++notices;
    EXPECT_EQ(notices, 2u) << said;
    EXPECT_TRUE(fs::exists(folder / "stayed.png")) << "an Escape two seconds after the first is a new first";
    EXPECT_FALSE(fs::exists(folder / "late.png")) << "the second Escape quit";
    const std::vector<fs::path> takes = mp3sIn(folder / "data/recordings");
    ASSERT_EQ(takes.size(), 1u);
    // About 3.1 seconds pass between the tap on record and the quitting press; the low bound only
    // has to show that the take was finished with its sound in it.
    EXPECT_GT(Mp3Duration::secondsOf(takes[0].string()), 1.0) << takes[0];
}

TEST_F(ProgramTest, TapOnAMissingNodeFailsNamingTheLine) {
    std::string path = script("wait 0.05\ntap no_such_node\nquit\n");
    EXPECT_EQ(run("--offscreen --fast --script " + path), 1);
    EXPECT_NE(errors().find("line 2: no visible node named \"no_such_node\""), std::string::npos) << errors();
}

TEST_F(ProgramTest, WithoutADisplayOneLinePointsAtTheOffscreenMode) {
    EXPECT_EQ(run("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"), 3);
    std::string said = errors();
    EXPECT_NE(said.find("--offscreen --script FILE"), std::string::npos) << said;
    // The app's own log lines ("D/main: ...") go to stderr too; the person gets one line.
    size_t messages = 0;
    for (size_t at = said.find("glissando: "); at != std::string::npos; at = said.find("glissando: ", at + 1))
        ++messages;
    EXPECT_EQ(messages, 1u) << said;
}

// The program finds a Java runtime as `java` does; with none it names the package and
// plays on without its host.
TEST_F(ProgramTest, WithoutAJavaRuntimeOneLineNamesWhatToInstall) {
    if (fs::exists("/usr/lib/jvm/default-java/lib/server/libjvm.so"))
        GTEST_SKIP() << "this machine's default Java cannot be hidden from the program";
    const std::string path = script("wait 0.2\nscreenshot played.png\nquit\n");
    ASSERT_EQ(run("--offscreen --fast --script " + path, "-u DISPLAY -u JAVA_HOME PATH=" + folder.string()), 0)
        << errors();
    const std::string said = errors();
    const std::string message = "no Java runtime found";
    EXPECT_NE(said.find(message + " (JAVA_HOME, /usr/lib/jvm/default-java, java on PATH): install "
                                  "openjdk-17-jre-headless"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find(message), said.rfind(message)) << said;
    EXPECT_TRUE(fs::exists(folder / "played.png"));
}

// Looking for a sound card that is not there, ALSA writes lines of its own; they go to
// the debug log, and the person reads one warning at most, offscreen or in a window.
TEST_F(ProgramTest, AStartWithoutASoundCardSaysOneLineAtMost) {
    const std::string path = script("wait 0.2\nquit\n");
    for (const std::string mode : {"--offscreen", "--width 640 --height 360"}) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa " +
                                    std::string(GLISSANDO_PROGRAM) + " " + mode + " --script " + path + " --data-dir " +
                                    (folder / "data").string() + " 2>" + (folder / "stderr.txt").string();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode << errors();
        std::istringstream said(errors());
        size_t lines = 0;
        for (std::string line; std::getline(said, line);) {
            EXPECT_EQ(line.rfind("W/", 0), 0u) << mode << ": " << line;
            ++lines;
        }
        EXPECT_LE(lines, 1u) << mode << errors();
    }
}

// The desktop has no store: "Rate Glissando" says so on the screen.
TEST_F(ProgramTest, RateGlissandoSaysThereIsNoStorePage) {
    const std::string path =
        script("waitfor SingleLayer\nwait 0.5\ntap Button_set\nwait 0.7\ntap Panel_1_1\nwait 0.3\nquit\n");
    ASSERT_EQ(run("--verbose --offscreen --fast --script " + path + " --data-dir " + (folder / "data").string()), 0)
        << errors();
    EXPECT_NE(errors().find("D/stage: notice: Glissando has no store page to rate it on the desktop"),
              std::string::npos)
        << errors();
}

}  // namespace

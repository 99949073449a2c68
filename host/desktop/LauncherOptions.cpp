/*
 * Turns argv into the object's fields and keeps the first problem found as a one-line message.
 * parse() works in two stages: a loop reads each option through tables that point at the fields,
 * then the combinations are checked, which needs all options read and so does not depend on their
 * order. The sound system and the resources folder get their defaults only in the second stage.
 * fail() stores the message and returns the false that parse() hands on, so rely on the fields
 * only after true.
 */
#include "host/desktop/LauncherOptions.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "host/desktop/WindowSizeFile.h"
#include "host/desktop/native/ProgramFiles.h"

namespace {

constexpr int kMaxSide = WindowSizeFile::kMaxSide;
// Periods SDL and the sound servers can be asked for without starving or stalling.
constexpr int kMinPeriod = 16;
constexpr int kMaxPeriod = 8192;
// Some of the app's files. A folder with part of them missing still runs (and says what
// it misses); one with none of them would sit on an empty window.
constexpr const char* kAppFiles[] = {"res/picture/loading.jpg", "res/StartScene.csb", "res/GameSingle.csb",
                                     "res/sounds/w_1.mp3"};

// One file out of the list is enough, so the search stops at the first hit.
bool holdsAppFiles(const std::filesystem::path& folder) {
    // With an error_code, a path that is missing or cannot be examined counts as "no" instead of
    // throwing.
    std::error_code ignored;
    for (const char* file : kAppFiles)
        if (std::filesystem::is_regular_file(folder / file, ignored)) return true;
    return false;
}

// Beside the executable, then the installed share folder, then the source tree it was
// built from.
std::string findResources() {
    std::error_code ignored;
    const std::filesystem::path beside = ProgramFiles::getExecutableFolder() / "Resources";
    // The first match is final: parse() looks for the app's files only in the folder returned
    // here.
    if (std::filesystem::is_directory(beside, ignored)) return beside.string();
    const std::filesystem::path installed = ProgramFiles::getShareFolder();
    // The share folder must hold "res" to count; that it exists is not enough.
    if (std::filesystem::is_directory(installed / "res", ignored)) return installed.string();
    // Returned without a look at the disk; parse() tests it as it does a folder given by hand.
    return GLISSANDO_RESOURCES_DIR;
}

// Writes `side` before the range is tested, so a refused "0" has already replaced the old value.
// Callers must go by the result.
bool readSide(const std::string& text, int& side) {
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), side);
    // from_chars stops at the first character it cannot use, so "800px" gives 800 with `end` on
    // the "p" and is refused. A number too big for int is reported in `problem`.
    return problem == std::errc() && end == text.data() + text.size() && side > 0 && side <= kMaxSide;
}

// As readSide(), but 0 is accepted and there is no upper limit except int's; "-1" is read as a
// number and refused by the last test.
bool readCount(const std::string& text, int& count) {
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), count);
    return problem == std::errc() && end == text.data() + text.size() && count >= 0;
}

}  // namespace

const char* LauncherOptions::getUsage() {
    // The numbers in this text are typed by hand: 1280 and 720 repeat the initial values in the
    // header, 16 and 8192 repeat kMinPeriod and kMaxPeriod. Change them together.
    return "usage: glissando [--offscreen --script FILE [--fast]] [--script FILE] [--audio-out FILE.wav]\n"
           "                 [--resources DIR] [--width N] [--height N] [--data-dir DIR] [--gift-count N]\n"
           "                 [--latency-report FILE] [--audio-period FRAMES] [--audio sdl|jack [--no-connect]]\n"
           "                 [--midi [--midi-api alsa|jack]\n"
           "                 [--midi-in TEXT] [--midi-out TEXT] [--midi-thru]] [--verbose] [--help] [--version]\n"
           "  --offscreen       draw into memory instead of a window (needs --script)\n"
           "  --script FILE     play timed touches and keys from FILE\n"
           "  --fast            offscreen: run frames as fast as they go, not in real time\n"
           "  --audio-out FILE  also write the final sound mix to a WAV file\n"
           "  --resources DIR   the folder of the app's pictures, sounds and layouts\n"
           "  --width N         width of the window or image in pixels (1280)\n"
           "  --height N        height of the window or image in pixels (720)\n"
           "  --data-dir DIR    keep recordings, settings and window size in DIR, not the XDG folders\n"
           "  --gift-count N    the count on the gift badge (default 0: no gift button)\n"
           "  --latency-report FILE  at the end, write how late key presses were heard\n"
           "  --audio-period FRAMES  frames per sound period asked of the device, 16 to 8192 (256)\n"
           "  --audio sdl|jack  play through SDL's sound device (the default) or as the JACK client\n"
           "                    \"Glissando\" (ports out_L, out_R) at the server's rate and period\n"
           "  --no-connect      on JACK, leave the outputs unconnected (default: the system's playback)\n"
           "  --midi            open the MIDI client \"Glissando\" with the ports \"in\" and \"out\"\n"
           "  --midi-api alsa|jack  the MIDI system (default: JACK with --audio jack, else the ALSA\n"
           "                    sequencer if there is one)\n"
           "  --midi-in TEXT    also take notes from the first port whose name contains TEXT\n"
           "  --midi-out TEXT   also send notes to the first port whose name contains TEXT\n"
           "  --midi-thru       send the notes that come in out again, as the keys they press\n"
           "  --verbose         print the debug log too (as GLISSANDO_LOG=debug does)\n"
           "  --help, -h        print this list and stop\n"
           "  --version         print the version and stop\n"
           "keys: F1 lists the keys, F2 the program's settings (damper, touch velocity, keyboard\n"
           "      level), F11 full screen, Escape back, Ctrl+Q quit\n";
}

bool LauncherOptions::fail(const std::string& message) {
    error = message;
    return false;
}

// Fields are not reset first, so call this on a fresh object; values from an earlier call would
// stay.
bool LauncherOptions::parse(int argc, const char* const* argv) {
    // The three tables point at this object's own fields, so a plain new option needs just an
    // entry here and its field. Both spellings of help share one.
    const std::map<std::string, bool*> flags = {
        {"--offscreen", &offscreen}, {"--fast", &fast},       {"--help", &help}, {"-h", &help},
        {"--version", &version},     {"--verbose", &verbose}, {"--midi", &midi}, {"--midi-thru", &midiThru},
        {"--no-connect", &noConnect}};
    const std::map<std::string, std::string*> texts = {
        {"--script", &scriptPath},      {"--audio-out", &audioOutPath}, {"--latency-report", &latencyReportPath},
        {"--resources", &resourcesDir}, {"--data-dir", &dataDir},       {"--midi-api", &midiApi},
        {"--midi-in", &midiInput},      {"--midi-out", &midiOutput},    {"--audio", &audioSystem}};
    const std::map<std::string, int*> sides = {{"--width", &width}, {"--height", &height}};

    // argv[0] is the program's name, so reading starts at 1.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (auto flag = flags.find(option); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        // These two numbers are named one by one because each has a range of its own, unlike the
        // pair in `sides`.
        bool takesValue =
            texts.count(option) || sides.count(option) || option == "--gift-count" || option == "--audio-period";
        if (!takesValue) return fail("unknown option \"" + option + "\"");
        // The end of argv is tested first, since argv[argc] is null and must not become a string.
        // Refusing empty values lets an empty text field mean "not given" in the checks below.
        if (i + 1 == argc || std::string(argv[i + 1]).empty()) return fail(option + " needs a value");
        // Moves `i` onto the value, so the loop goes on behind it. When an option is repeated, the
        // last value stays.
        std::string value = argv[++i];
        if (auto text = texts.find(option); text != texts.end()) {
            *text->second = value;
        } else if (option == "--gift-count") {
            if (!readCount(value, giftCount))
                return fail("--gift-count takes a whole number from 0, not \"" + value + "\"");
        } else if (option == "--audio-period") {
            // readCount() has stored the number by the time the range is compared. 0 passes it but
            // fails kMinPeriod, so a period of 0 after success means the option was not given.
            if (!readCount(value, audioPeriod) || audioPeriod < kMinPeriod || audioPeriod > kMaxPeriod)
                return fail("--audio-period takes a whole number of frames from " + std::to_string(kMinPeriod) +
                            " to " + std::to_string(kMaxPeriod) + ", not \"" + value + "\"");
        } else if (!readSide(value, *sides.at(option))) {
            return fail(option + " takes a whole number of pixels from 1 to " + std::to_string(kMaxSide) +
                        std::string(", not \"").append(value) + "\"");
        } else {
            // Reached only once readSide() has accepted and stored the value. at() cannot throw
            // there: the branches before it leave only the keys of `sides`.
            sizeGiven = true;
        }
    }
    // Comes before the combination checks, so "--help --fast" succeeds. The defaults below are
    // then not filled in, and the resources folder may be empty.
    if (help || version) return true;
    if (offscreen && scriptPath.empty())
        return fail("--offscreen needs --script FILE: with no window, only a script can drive it");
    if (fast && !offscreen) return fail("--fast works offscreen only");
    if (!midi && (midiThru || !midiApi.empty() || !midiInput.empty() || !midiOutput.empty()))
        return fail("--midi-api, --midi-in, --midi-out and --midi-thru work with --midi only");
    // Must come before the comparisons below, which count on a name being set.
    if (audioSystem.empty()) audioSystem = "sdl";
    if (audioSystem != "sdl" && audioSystem != "jack")
        return fail("--audio takes \"sdl\" or \"jack\", not \"" + audioSystem + "\"");
    if (noConnect && audioSystem != "jack") return fail("--no-connect works with --audio jack only");
    if (fast && audioSystem == "jack") return fail("--fast keeps a clock of its own and cannot play on JACK");
    if (!midiApi.empty() && midiApi != "alsa" && midiApi != "jack")
        return fail("--midi-api takes \"alsa\" or \"jack\", not \"" + midiApi + "\"");
    // A folder given by hand is never swapped for a found one, even when it fails the tests that
    // follow.
    if (resourcesDir.empty()) resourcesDir = findResources();
    std::error_code ignored;
    if (!std::filesystem::is_directory(resourcesDir, ignored))
        return fail("no resources folder \"" + resourcesDir + "\"");
    if (!holdsAppFiles(resourcesDir))
        return fail("\"" + resourcesDir + "\" holds none of the app's files (such as " + kAppFiles[0] + ")");
    return true;
}

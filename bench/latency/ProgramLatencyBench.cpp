// Input arrival to the first mixed frame of the sample it plays, in the real program:
// glissando runs offscreen at 60 frames a second on SDL's dummy sound driver (48 kHz,
// its default 256-frame period, then a 128-frame one) from an empty data folder, which
// opens the single keyboard, and a generated script presses 1,000 keys at random moments
// within frames. The program measures inside the mixer and writes the figures, which are
// relayed here; those of the 128-frame run are named "period_128.". Then the same on a
// JACK server of its own at a 64-frame period (--audio jack): the input's arrival to the
// first frame written into the JACK output, named "jack_64."
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/JackServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPresses = 1000;
// The loading picture shows for 2 s and the samples are decoded one a frame meanwhile.
constexpr double kLoadingSeconds = 3.0;

// Eight white keys below the black ones and five black keys of the single keyboard at
// its first-run place, in design points.
constexpr float kKeys[][2] = {{170, 100},  {304, 100}, {438, 100}, {572, 100}, {706, 100}, {840, 100}, {974, 100},
                              {1108, 100}, {103, 400}, {371, 400}, {505, 400}, {773, 400}, {1041, 400}};

// Holds and gaps of 5 to 25 ms put each press at an unrelated moment of its frame.
std::string pressScript() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> hold(0.005, 0.025), gap(0.005, 0.025);
    std::ostringstream script;
    script << "wait " << kLoadingSeconds << "\n";
    for (int i = 0; i < kPresses; ++i) {
        const float* key = kKeys[static_cast<size_t>(i) % std::size(kKeys)];
        script << "down 0 " << key[0] << ' ' << key[1] << "\nwait " << hold(random) << "\nup 0 " << key[0] << ' '
               << key[1] << "\nwait " << gap(random) << "\n";
    }
    script << "wait 0.2\nquit\n";
    return script.str();
}

bool runProgram(const fs::path& folder, const std::string& report, const std::vector<std::string>& options) {
    const std::string script = (folder / "script.txt").string();
    std::ofstream(script) << pressScript();
    const std::string data = (folder / "data").string();
    const std::string log = (folder / "log.txt").string();
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // NOLINT(concurrency-mt-unsafe): no thread runs yet
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fs::remove_all(data);
    std::vector<const char*> argv = {GLISSANDO_PROGRAM, "--offscreen", "--script",         script.c_str(),
                                     "--data-dir",      data.c_str(),  "--latency-report", report.c_str()};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, GLISSANDO_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", GLISSANDO_PROGRAM);
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::fprintf(stderr, "the program failed; its log is %s\n", log.c_str());
    return false;
}

// The report's figures, each name after `prefix`.
void relay(const std::string& report, const std::string& prefix) {
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("FIGURE ")) line.insert(7, prefix);
        std::cout << line << '\n';
    }
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("glissando-latency-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string report = (folder / "report.txt").string();
    std::printf("The program offscreen, %d scripted presses at random moments within frames\n", kPresses);
    struct Run {
        const char* heading;
        std::string prefix;
        std::vector<std::string> options;
        int jackPeriod;  // 0: SDL's dummy driver
    };
    const Run runs[] = {{"At the program's own period", "", {}, 0},
                        {"With --audio-period 128", "period_128.", {"--audio-period", "128"}, 0},
                        {"On JACK at a 64-frame period", "jack_64.", {"--audio", "jack", "--no-connect"}, 64}};
    for (const Run& run : runs) {
        JackServer server;
        if (run.jackPeriod > 0 && !server.start(folder.string(), 48000, run.jackPeriod, "glissando-bench-")) {
            std::fprintf(stderr, "no JACK server: %s\n", server.getLog().c_str());
            return 1;
        }
        if (!runProgram(folder, report, run.options)) return 1;
        std::printf("%s:\n", run.heading);
        relay(report, run.prefix);
    }
    fs::remove_all(folder);
    return 0;
}

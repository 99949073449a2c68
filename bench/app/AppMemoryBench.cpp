// The desktop program's peak resident memory with every key sample decoded, on the
// double keyboard screen: the real program runs offscreen from an empty data folder,
// goes through the start menu to the double screen, plays on both keyboards and quits;
// the kernel's account of the finished child (wait4) gives the peak. With an X display
// it runs once more in a window there.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/app/ProgramChild.h"

namespace {

namespace fs = std::filesystem;

// The launcher decodes one sample per frame from its second frame on: all 88 are in
// memory well before the 3 s the script waits first.
constexpr const char* kScript =
    "wait 3.0\n"
    "tap Button_main\n"
    "wait 1.0\n"
    "tap Button_3\n"
    "wait 1.0\n"
    "down 0 300 120\ndown 1 500 120\ndown 2 300 420\ndown 3 500 420\n"
    "wait 0.5\n"
    "up 0 300 120\nup 1 500 120\nup 2 300 420\nup 3 500 420\n"
    "wait 1.0\n"
    "quit\n";

// Peak resident memory in MB of one run from an empty data folder, or a negative value
// when it failed; `window` runs it in a window on the X display $DISPLAY.
double peakOfRun(const fs::path& folder, bool window) {
    std::vector<std::string> arguments;
    if (!window) arguments.emplace_back("--offscreen");
    const pid_t child = bench::startProgram(folder, kScript, arguments, window);
    if (child < 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the program failed; its log is %s\n", bench::programLogIn(folder).c_str());
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("glissando-memory-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const double offscreen = peakOfRun(folder, false);
    if (offscreen < 0) return 1;
    std::printf("Desktop program, double keyboard screen, all 88 samples decoded, JVM included\n");
    std::printf("FIGURE peak_resident_memory %.1f MB\n", offscreen);
    // In a window only where an X display is given (make bench starts Xvfb for it).
    if (std::getenv("DISPLAY")) {
        const double window = peakOfRun(folder, true);
        if (window < 0) return 1;
        std::printf("The same in a window on display %s\n", std::getenv("DISPLAY"));
        std::printf("FIGURE window_peak_resident_memory %.1f MB\n", window);
    }
    fs::remove_all(folder);
    return 0;
}

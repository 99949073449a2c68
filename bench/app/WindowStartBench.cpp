// The desktop program's start as a person sees it: from the moment the process is
// spawned to the first frame of the loading picture in its window, on the X display
// $DISPLAY (make bench runs on Xvfb). The watcher learns of the window from the X server
// and reads back a few of its pixels until they show the loading picture, so the figure
// holds everything before that frame: the program's own set-up, SDL, the window, the
// renderer and the picture's decode. Each run starts from an empty data folder and quits
// by its script; the median and worst of the runs are printed, and when the window was
// mapped.
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/ProgramChild.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
// The size the probes below are given in, whatever size a window had last time.
const std::vector<std::string> kArguments = {"--width", "1280", "--height", "720"};
constexpr auto kGiveUpAfter = std::chrono::seconds(20);
constexpr auto kPollEvery = std::chrono::microseconds(250);
// The frame is a copy of the picture at its own size: only rounding in the renderer's
// blending separates them.
constexpr int kTolerance = 9;
constexpr const char* kScript = "wait 1.0\nquit\n";

struct Point {
    int x, y;  // from the top left, as X and the picture file count
};
// The background at the centre and in a corner, the title, a black key and two white
// keys: a window that shows anything else fails one of them at least.
constexpr std::array kProbes = {Point{640, 360}, Point{100, 120},  Point{400, 270},
                                Point{640, 640}, Point{1200, 680}, Point{20, 700}};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool near(const Rgb& o) const {
        return std::abs(r - o.r) <= kTolerance && std::abs(g - o.g) <= kTolerance && std::abs(b - o.b) <= kTolerance;
    }
};

std::optional<std::vector<Rgb>> expectedColours(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::vector<Rgb> colours;
    for (const Point& p : kProbes) {
        const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + p.y * rgba->pitch + 4 * p.x;
        colours.push_back({pixel[0], pixel[1], pixel[2]});
    }
    SDL_FreeSurface(rgba);
    return colours;
}

// A window that is not viewable yet answers XGetImage with an error, which is only a
// "not yet" here.
int ignoreError(Display*, XErrorEvent*) { return 0; }

int channel(unsigned long pixel, unsigned long mask) { return int((pixel & mask) >> __builtin_ctzl(mask)); }

std::optional<Rgb> pixelOf(Display* display, Window window, const Point& p) {
    XImage* image = XGetImage(display, window, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long value = XGetPixel(image, 0, 0);
    const Rgb colour{channel(value, image->red_mask), channel(value, image->green_mask),
                     channel(value, image->blue_mask)};
    XDestroyImage(image);
    return colour;
}

bool showsPicture(Display* display, Window window, const std::vector<Rgb>& expected) {
    for (size_t i = 0; i < kProbes.size(); ++i) {
        const std::optional<Rgb> seen = pixelOf(display, window, kProbes[i]);
        if (!seen || !seen->near(expected[i])) return false;
    }
    return true;
}

struct Run {
    double mappedMs = 0;
    double firstFrameMs = 0;
};

// The top-level window the program maps, once the server has told of it.
std::optional<Window> mappedWindow(Display* display) {
    std::optional<Window> mapped;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) mapped = event.xmap.window;
    }
    return mapped;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<Run> measureOnce(Display* display, const fs::path& folder, const std::vector<Rgb>& expected) {
    XSync(display, True);  // drops what earlier runs left in the queue
    const Clock::time_point start = Clock::now();
    const pid_t child = bench::startProgram(folder, kScript, kArguments, true);
    if (child < 0) return std::nullopt;
    Run run;
    std::optional<Window> window;
    bool seen = false;
    while (!seen && Clock::now() - start < kGiveUpAfter) {
        if (!window && (window = mappedWindow(display))) run.mappedMs = millisecondsSince(start);
        if (window && showsPicture(display, *window, expected)) {
            run.firstFrameMs = millisecondsSince(start);
            seen = true;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    if (!seen) kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s; the program's log is %s\n",
                     seen ? "the program failed" : "the loading picture never showed in a window",
                     bench::programLogIn(folder).c_str());
        return std::nullopt;
    }
    return run;
}

void printFigure(const char* what, const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    std::printf("  %-44s median %7.1f ms, best %7.1f ms, worst %7.1f ms\n", what, median, values.front(),
                values.back());
    std::printf("FIGURE %s.median %.1f ms\nFIGURE %s.max %.1f ms\n", name, median, name, values.back());
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no X display: the start in a window is not measured\n");
        return 1;
    }
    const std::optional<std::vector<Rgb>> expected = expectedColours(GLISSANDO_LOADING_PICTURE);
    Display* display = XOpenDisplay(nullptr);
    if (!expected || !display) {
        std::fprintf(stderr, "cannot read %s or open the display\n", GLISSANDO_LOADING_PICTURE);
        return 1;
    }
    XSetErrorHandler(ignoreError);
    // This connection stays open across the runs: a server whose last client leaves starts
    // over, keymap and all, and the next program would wait for it.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const fs::path folder = fs::temp_directory_path() / ("glissando-window-start-" + std::to_string(getpid()));
    std::vector<double> mapped, firstFrame;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<Run> run = measureOnce(display, folder, *expected);
        if (!run) return 1;
        mapped.push_back(run->mappedMs);
        firstFrame.push_back(run->firstFrameMs);
    }
    XCloseDisplay(display);
    fs::remove_all(folder);
    std::printf("Desktop program, process spawned to its window on display %s, %d runs\n", std::getenv("DISPLAY"),
                kRuns);
    printFigure("to the window mapped:", "window_mapped", mapped);
    printFigure("to the loading picture's first frame in it:", "first_frame", firstFrame);
    return 0;
}

#pragma once
// Runs an app on the desktop: makes the surface (a window, or an offscreen image),
// starts the app on it, plays an optional input script and runs the frame loop until
// the window closes, the script quits or, offscreen, the script ends. Messages for the
// person at the terminal go to stderr, one line each.
#include <functional>
#include <string>
#include <vector>

namespace stage {
class Application;
class InputSource;
class MixerSoundPlayer;
}  // namespace stage

namespace desktop {

class DesktopProgram {
public:
    struct Settings {
        bool offscreen = false;
        // Offscreen only: frames as fast as they go instead of at the wall clock's pace.
        bool fast = false;
        int width = 1280;
        int height = 720;
        std::string scriptPath;  // empty: no script
        // Where to write, at the end, how late the sounds of key presses started (see
        // LatencyReport); empty: not measured.
        std::string latencyReportPath;
        // The SDL_mixer player the app plays through, not owned; null when it plays
        // through another. It measures the latency and, offline, keeps the script's clock.
        stage::MixerSoundPlayer* mixer = nullptr;
        std::string title = "Glissando";
        // Input beside the surface's own, such as MIDI, polled by the loop; not owned.
        std::vector<stage::InputSource*> inputSources;
        // With a window: hears its size once the loop has ended (the size it had before
        // it went full screen), e.g. to open at that size next time.
        std::function<void(int width, int height)> windowClosedHook;
        // Runs once on this thread when the first frame is on screen, before any later
        // event or frame: what the program starts only then.
        std::function<void()> firstFrameShownHook;
    };

    // What run() returns.
    enum ExitCode { Ok = 0, Failed = 1, BadInput = 2 /* command line or script */, NoDisplay = 3 };

    explicit DesktopProgram(Settings settings) : settings(std::move(settings)) {}

    // `app` is not owned; its hooks run on this thread.
    int run(stage::Application& app);

private:
    Settings settings;
};

}  // namespace desktop

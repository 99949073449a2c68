#pragma once
// Runs an app on the desktop: opens the window and shows the launch picture in it, loads
// the app, makes its surface (in the window, or an offscreen image), starts the app,
// plays an optional input script and runs the frame loop until the window closes, the
// script quits or, offscreen, the script ends. Messages for the person at the terminal
// go to stderr, one line each.
#include <functional>
#include <string>
#include <vector>

#include "host/desktop/program/KeyHelpOverlay.h"
#include "stage/core/Size.h"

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
        // Runs on the main thread before each frame, e.g. to watch a sound server.
        std::function<void()> frameHook;
        // Input beside the surface's own, such as MIDI, polled by the loop; not owned.
        std::vector<stage::InputSource*> inputSources;
        // With a window: hears its size once the loop has ended (the size it had before
        // it went full screen), e.g. to open at that size next time.
        std::function<void(int width, int height)> windowClosedHook;
        // With a window: the picture it shows before the app is loaded, as a phone shows
        // an app's launch window, placed as the app's first scene places it: centred on
        // the design area, which is shown whole. Empty: the window waits for the app.
        std::string launchPicture;
        stage::Size launchDesignSize{1280, 720};
        // What F1 lists over the screen; and what F2 does (the program's settings).
        KeyHelpOverlay::Lines keyHelp;
        std::function<void()> programSettingsKey;
    };

    // What run() returns.
    enum ExitCode { Ok = 0, Failed = 1, BadInput = 2 /* command line or script */, NoDisplay = 3 };

    explicit DesktopProgram(Settings given) : settings(std::move(given)) {}

    // Loads the app, once, when the window shows the launch picture, before any of its
    // hooks runs; returns the application it registered (not owned), or null.
    using AppLoader = std::function<stage::Application*()>;

    // The app's hooks run on this thread.
    int run(const AppLoader& loadApp);

private:
    Settings settings;
};

}  // namespace desktop

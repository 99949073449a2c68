// The desktop program: reads the command line, prepares the engine's services, then
// runs the app in a window or offscreen.
#include <SDL.h>

#include <cstdio>

#include "host/desktop/DemoApp.h"
#include "host/desktop/LauncherOptions.h"
#include "host/desktop/native/HostJvm.h"
#include "stage/desktop/DesktopProgram.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/WavFileTap.h"

namespace {

stage::DesktopProgram::Settings settingsFrom(const LauncherOptions& options) {
    stage::DesktopProgram::Settings settings;
    settings.offscreen = options.isOffscreen();
    settings.fast = options.isFast();
    settings.width = options.getWidth();
    settings.height = options.getHeight();
    settings.scriptPath = options.getScriptPath();
    return settings;
}

int runApp(const LauncherOptions& options) {
    stage::FileLocator::getInstance().setDefaultRoot(options.getResourcesDir());
    stage::WavFileTap audioOut;
    if (!options.getAudioOutPath().empty()) {
        // Mixing from the start, so the file holds the silences too and keeps the run's time.
        if (auto* mixer = dynamic_cast<stage::MixerSoundPlayer*>(&stage::SoundPlayer::getInstance())) mixer->open();
        if (!audioOut.start(options.getAudioOutPath())) {
            std::fprintf(stderr, "glissando: cannot write the sound to \"%s\"\n", options.getAudioOutPath().c_str());
            return stage::DesktopProgram::Failed;
        }
    }
    // As the Android runtime does before it loads the app: without a host, every host
    // call reads as missing and the app still runs.
    HostJvm::start({options.getDataDir(), options.getGiftCount(), ""});
    // The app the launcher starts: the app shell takes the demo's place.
    DemoApp app;
    int result = stage::DesktopProgram(settingsFrom(options)).run(app);
    HostJvm::shutdown();
    audioOut.stop();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    LauncherOptions options;
    if (!options.parse(argc, argv)) {
        std::fprintf(stderr, "glissando: %s\n%s", options.getError().c_str(), LauncherOptions::getUsage());
        return stage::DesktopProgram::BadInput;
    }
    if (options.isHelpRequested()) {
        std::fputs(LauncherOptions::getUsage(), stdout);
        return 0;
    }
    int result = runApp(options);
    SDL_Quit();
    return result;
}

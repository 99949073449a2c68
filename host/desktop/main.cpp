// The desktop program: reads the command line, prepares the engine's services, then
// runs the app in a window or offscreen.
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "Classes/Panels/ProgramSettingsPanel.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Settings/DesktopHabits.h"
#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Shell/AppInit.h"
#include "host/desktop/LauncherOptions.h"
#include "host/desktop/UserFolders.h"
#include "host/desktop/WindowSizeFile.h"
#include "host/desktop/jack/JackAudioClient.h"
#include "host/desktop/midi/MidiClient.h"
#include "host/desktop/midi/MidiSession.h"
#include "host/desktop/midi/MidiVoices.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "host/desktop/native/TakeRepair.h"
#include "host/desktop/program/DesktopProgram.h"
#include "host/desktop/program/QuitSignals.h"
#include "stage/core/Application.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/WavFileTap.h"
#include "stage/platform/jni/EmbeddedJvm.h"
#include "stage/runtime/Stage.h"

namespace {

// A window opens at the size it had when it was last closed, unless the command line
// gives one; offscreen, the image is always the size asked for.
desktop::DesktopProgram::Settings settingsFrom(const LauncherOptions& options, const WindowSizeFile& windowSize) {
    desktop::DesktopProgram::Settings settings;
    settings.offscreen = options.isOffscreen();
    settings.fast = options.isFast();
    settings.width = options.getWidth();
    settings.height = options.getHeight();
    settings.scriptPath = options.getScriptPath();
    settings.latencyReportPath = options.getLatencyReportPath();
    if (settings.offscreen) return settings;
    if (std::optional<WindowSizeFile::Size> kept = windowSize.load(); kept && !options.isSizeGiven()) {
        settings.width = kept->width;
        settings.height = kept->height;
    }
    settings.windowClosedHook = [&windowSize](int width, int height) { windowSize.save({width, height}); };
    return settings;
}

// The preferences and beside them the program's own settings, in their folder, made on
// first use.
void usePreferencesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        std::fprintf(stderr, "glissando: cannot make the folder \"%s\": %s\n", folder.c_str(), error.message().c_str());
    stage::PreferenceStore::getInstance().setFilePath((folder / UserFolders::kPreferencesFileName).string());
    ProgramSettings::getInstance()->setFilePath((folder / ProgramSettings::kFileName).string());
}

// The sound on a JACK server, and the notes its callback plays at their frames.
// The client goes first: its callback plays the voices.
struct JackSound {
    std::optional<MidiVoices> voices;
    std::unique_ptr<JackAudioClient> client;
};

// On JACK's sound too, the ports join its client and notes play at their frames.
MidiPorts::Settings midiPortsFrom(const LauncherOptions& options, JackSound& jack) {
    MidiPorts::System system = options.getMidiApi() == "alsa"   ? MidiPorts::System::Alsa
                               : options.getMidiApi() == "jack" ? MidiPorts::System::Jack
                                                                : MidiPorts::System::Default;
    return {system, options.getMidiInput(), options.getMidiOutput(), jack.client.get(),
            jack.voices ? &*jack.voices : nullptr};
}

// A window's loop sleeps until its next frame or an event: an arriving note wakes it with
// an event of its own, so it is played between frames at once, as a touch is. Offscreen,
// notes wait for the next frame.
void wakeLoop() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

// Without a server the program says so and plays through SDL's device.
void playOnJack(stage::MixerSoundPlayer& mixer, const LauncherOptions& options, JackSound& jack) {
    jack.client = JackAudioClient::open(mixer, options.isConnectWanted());
    if (!jack.client) {
        stage::logWarning("No JACK server to play through; playing through SDL's sound device");
        return;
    }
    jack.voices.emplace(mixer);
    stage::logPrint(stage::LogPriority::Info, "JACK", "playing as \"%s\" at %d Hz, %d frames a period",
                    JackAudioClient::kName, mixer.getSampleRate(), mixer.getDeviceFormat().periodFrames);
}

// A server that stopped, or threw the client out, took the MIDI ports with it: the
// sound goes back to SDL's device (each sample is decoded again as it is next played),
// and the screen says so.
void leaveStoppedJack(stage::MixerSoundPlayer& mixer, MidiSession& midi, JackSound& jack) {
    midi.closePorts();
    midi.setVoices(nullptr);
    jack.client.reset();
    jack.voices.reset();
    mixer.close();
    mixer.setExternalClock("", 0);
    mixer.open();
    const char* notice = "The JACK server stopped: sound goes on through SDL, MIDI is off";
    stage::logWarning("%s", notice);
    PlayNotice::showOnRunningScreen(notice);
}

// A JACK server that carried only the MIDI ports stopped: the piano plays on without MIDI,
// and the screen says so.
void leaveStoppedMidi(MidiSession& midi) {
    midi.closePorts();
    const char* notice = "The JACK server stopped: MIDI is off";
    stage::logWarning("%s", notice);
    PlayNotice::showOnRunningScreen(notice);
}

// Every recording's notes go into a MIDI file beside its MP3; one that cannot be kept
// says so on screen.
void keepTakesWith(MidiSession& midi, HostNatives& natives) {
    midi.setTakeFailureHandler([](const std::string& why) {
        PlayNotice::showOnRunningScreen("The notes of this take are not saved: " + why);
    });
    natives.setRecordingHooks(
        [&midi](const std::string& mp3, HostNatives::RecordingClock clock) {
            midi.recordingStarted(mp3, std::move(clock));
        },
        [&midi] { midi.recordingStopped(); });
}

// Xlib ends the process with exit() when the display goes (the session logging out): the
// take running then is finished too. One run per process, so one pointer.
HostNatives* finishedAtExit = nullptr;

void finishTakeAtExit() {
    if (finishedAtExit) finishedAtExit->stopRecording();
}

class FinishTakeAtExit {
public:
    explicit FinishTakeAtExit(HostNatives& natives) {
        finishedAtExit = &natives;
        std::atexit(finishTakeAtExit);
    }
    ~FinishTakeAtExit() { finishedAtExit = nullptr; }
    FinishTakeAtExit(const FinishTakeAtExit&) = delete;
    FinishTakeAtExit& operator=(const FinishTakeAtExit&) = delete;
};

bool debugLogWanted() {
    const char* level = std::getenv("GLISSANDO_LOG");
    return level && std::string(level) == "debug";
}

void sayCannotWriteSound(const std::string& path) {
    std::fprintf(stderr, "glissando: cannot write the sound to \"%s\"\n", path.c_str());
}

// The picture the app's loading scene opens on, which the window shows while the app
// loads: the scene centres it on the app's 1280 x 720 design area.
void showLoadingPictureFirst(desktop::DesktopProgram::Settings& settings, const LauncherOptions& options) {
    settings.launchPicture = (std::filesystem::path(options.getResourcesDir()) / "res/picture/loading.jpg").string();
    settings.launchDesignSize = stage::Size(1280, 720);
}

// What F1 lists: the desktop's own keys, then the piano's (the README has them all).
const desktop::KeyHelpOverlay::Lines kKeyHelp = {
    {"F1", "these keys"},
    {"F2", "the program's settings"},
    {"Escape", "back; twice on a play screen quits"},
    {"Ctrl+Q", "quit at once"},
    {"F11", "full screen on and off"},
    {"Z to M, Q to U, I to P", "play C3 to E5"},
    {"PageDown, PageUp", "an octave down, up"},
    {"Down, Up", "the keys' level softer, louder"},
    {"Space", "sustain, while held"},
};

// The program's own MIDI ports, once they are open, for its settings panel to show.
void showMidiPorts() {
    ProgramSettingsPanel::setMidiPorts(std::string(MidiClient::kName) + ":in, " + MidiClient::kName + ":out");
}

// As the Android runtime loads the app once its launch window shows: the Java host, then
// the library, whose load hook is the app-init entry; between them the program's own MIDI
// ports. Without a host every host call reads as missing and the app still runs.
stage::Application* loadApp(const LauncherOptions& options, const UserFolders& folders, MidiSession& midi,
                            JackSound& jack, HostNatives& natives) {
    JNIEnv* env = HostJvm::start({folders.getDataFolder().string(), options.getGiftCount(), ""}, natives);
    if (options.isMidiWanted() &&
        midi.openPorts(midiPortsFrom(options, jack), options.isMidiThru(),
                       options.isOffscreen() ? MidiPorts::ArrivalHook() : MidiPorts::ArrivalHook(wakeLoop)))
        showMidiPorts();
    glissandoAppInit(env);
    return stage::Application::getInstance();
}

int runApp(const LauncherOptions& options) {
    // Every signal that asks the program to end becomes a quit of its loop, from here until
    // the take is finished: SDL's own handlers (SIGINT and SIGTERM only) stay off.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    const desktop::QuitSignals quitSignals;
    // Before any thread starts: the VM starts once the window shows, when setting the
    // environment for it could race with other threads reading theirs.
    stage::EmbeddedJvm::preferUtf8Environment();
    // The run's own player, set up before anything plays; it outlives the stage, whose
    // scenes may still stop sounds as they end.
    stage::MixerSoundPlayer mixer;
    // Frames as fast as they go: the mix follows the script's clock, so the sound file
    // and the recordings keep the script's length.
    mixer.setOffline(options.isFast());
    if (options.getAudioPeriod() > 0) mixer.setRequestedPeriodFrames(options.getAudioPeriod());
    JackSound jack;
    if (options.getAudioSystem() == "jack") playOnJack(mixer, options, jack);
    // The engine's services for this run, ended when the run ends.
    stage::Stage stage;
    stage.setSoundPlayer(&mixer);
    stage.getFileLocator().setDefaultRoot(options.getResourcesDir());
    stage::WavFileTap audioOut;
    if (!options.getAudioOutPath().empty()) {
        // Mixing from the start, so the file holds the silences too and keeps the run's time.
        mixer.open();
        if (!audioOut.start(options.getAudioOutPath())) {
            sayCannotWriteSound(options.getAudioOutPath());
            return desktop::DesktopProgram::Failed;
        }
    }
    const UserFolders folders = UserFolders::find(options.getDataDir());
    folders.moveEarlierFiles();
    usePreferencesIn(folders.getConfigFolder());
    TakeRepair::repairFolder((folders.getDataFolder() / "recordings").string());
    const WindowSizeFile windowSize(folders.getStateFolder() / WindowSizeFile::kFileName);
    MidiSession midi;
    if (jack.voices) midi.setVoices(&*jack.voices);
    // The recorder and the host's natives, handed to the VM; their take's notes go to `midi`.
    HostNatives natives;
    keepTakesWith(midi, natives);
    const FinishTakeAtExit finishAtExit(natives);
    desktop::DesktopProgram::Settings settings = settingsFrom(options, windowSize);
    showLoadingPictureFirst(settings, options);
    settings.keyHelp = kKeyHelp;
    DesktopHabits::setEnabled(true);
    settings.programSettingsKey = [] { ProgramSettingsPanel::toggleOnRunningScreen(); };
    settings.inputSources.push_back(&midi);
    settings.mixer = &mixer;
    settings.frameHook = [&] {
        if (jack.client && jack.client->hasStopped())
            leaveStoppedJack(mixer, midi, jack);
        else if (midi.hasLostPorts())
            leaveStoppedMidi(midi);
    };
    int result = desktop::DesktopProgram(settings).run(
        [&options, &folders, &midi, &jack, &natives] { return loadApp(options, folders, midi, jack, natives); });
    // The last settings may still be on their way to the disk.
    stage::PreferenceStore::getInstance().flush();
    HostJvm::shutdown();
    if (!audioOut.stop()) {
        sayCannotWriteSound(options.getAudioOutPath());
        if (result == desktop::DesktopProgram::Ok) result = desktop::DesktopProgram::Failed;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The big buffers (decoded pictures and sounds, most of them short-lived) get pages
    // of their own that go back to the system when freed, instead of leaving holes in
    // the heap that count as resident for the rest of the run (6 MB at the peak).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // NOLINT(concurrency-mt-unsafe): before any thread
    LauncherOptions options;
    if (!options.parse(argc, argv)) {
        std::fprintf(stderr, "glissando: %s\nglissando --help lists the options.\n", options.getError().c_str());
        return desktop::DesktopProgram::BadInput;
    }
    if (options.isHelpRequested()) {
        std::fputs(LauncherOptions::getUsage(), stdout);
        return 0;
    }
    if (options.isVersionRequested()) {
        std::puts("glissando " GLISSANDO_VERSION);
        return 0;
    }
    if (options.isVerbose() || debugLogWanted()) stage::setLogThreshold(stage::LogPriority::Debug);
    int result = runApp(options);
    SDL_Quit();
    return result;
}

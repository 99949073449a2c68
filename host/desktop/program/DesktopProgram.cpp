#include "host/desktop/program/DesktopProgram.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "host/desktop/program/DesktopLoop.h"
#include "host/desktop/program/InputTranslator.h"
#include "host/desktop/program/LatencyReport.h"
#include "host/desktop/program/ScriptPlayer.h"
#include "host/desktop/program/ScriptReader.h"
#include "stage/core/AffineTransform.h"
#include "stage/core/Application.h"
#include "stage/core/RefPtr.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/SystemError.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/Sprite.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"
#include "stage/render/WindowView.h"
#include "stage/ui/TextInput.h"

namespace desktop {

namespace {

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // e.g. "dummy": SDL was told what to use
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void sayNoDisplay() {
    std::fprintf(stderr,
                 "glissando: no display to open a window on; without one, run "
                 "\"glissando --offscreen --script FILE\"\n");
}

std::optional<std::vector<ScriptCommand>> readScript(const std::string& path) {
    // As given on the command line, relative to the working folder, not a resource.
    // A folder opens like a file: read as an empty script it would run nothing and end
    // as a success.
    int error = 0;
    const std::optional<std::string> text = stage::FileLocator::readBytes(path, error);
    if (!text) {
        std::fprintf(stderr, "glissando: cannot read the script \"%s\": %s\n", path.c_str(),
                     stage::describeSystemError(error).c_str());
        return std::nullopt;
    }
    ScriptReader::Result script = ScriptReader::parse(*text);
    if (!script.error.empty()) {
        std::fprintf(stderr, "glissando: %s: %s\n", path.c_str(), script.error.c_str());
        return std::nullopt;
    }
    return script.commands;
}

// Typed text reaches the open edit box; a window types only while one is open, so
// plain keys stay keys the rest of the time.
void connectTextEntry(InputTranslator& input, bool window) {
    input.setTextInputHandler([](const TextInputEvent& event) {
        stage::TextInput& entry = stage::TextInput::getInstance();
        if (!entry.isActive()) return false;
        using Kind = TextInputEvent::Kind;
        using Move = stage::TextInput::CaretMove;
        switch (event.kind) {
            case Kind::Insert: entry.insertText(event.text); break;
            case Kind::Compose: entry.setComposition(event.text); break;
            case Kind::Backspace: entry.deleteBackward(); break;
            case Kind::Return: entry.submit(); break;
            case Kind::Delete: entry.deleteForward(); break;
            case Kind::Cancel: entry.cancel(); break;
            case Kind::MoveLeft: entry.moveCaret(Move::Left, event.extendSelection); break;
            case Kind::MoveRight: entry.moveCaret(Move::Right, event.extendSelection); break;
            case Kind::MoveHome: entry.moveCaret(Move::Home, event.extendSelection); break;
            case Kind::MoveEnd: entry.moveCaret(Move::End, event.extendSelection); break;
            case Kind::SelectAll: entry.selectAll(); break;
            case Kind::Paste: entry.paste(event.text); break;
        }
        return true;
    });
    if (!window) return;
    SDL_StopTextInput();
    stage::TextInput::getInstance().setPlatformHook(
        [](bool active) { active ? SDL_StartTextInput() : SDL_StopTextInput(); });
}

// Where the script's clock stands in real time, fixed at each frame: the script time
// of a command gives the moment it was due, between frames too.
struct ScriptTime {
    DesktopLoop::Clock::time_point frameStart;
    double frameClock = 0;  // the script clock once the frame has moved it on

    DesktopLoop::Clock::time_point wallOf(double scriptTime) const {
        return frameStart + std::chrono::duration_cast<DesktopLoop::Clock::duration>(
                                std::chrono::duration<double>(scriptTime - frameClock));
    }
};

// One run of the program, in the order of its steps. Each step that can fail says why
// on stderr and gives the exit code; the members live as long as the run.
class ProgramRun {
public:
    ProgramRun(const DesktopProgram::Settings& given, const DesktopProgram::AppLoader& appLoader)
        : settings(given), loader(appLoader) {}

    int run() {
        if (!loadScript()) return DesktopProgram::BadInput;
        if (!findLatencyMixer()) return DesktopProgram::Failed;
        if (int opened = openDisplay(); opened != DesktopProgram::Ok) return opened;
        showLaunchPicture();
        if (!loadApp() || !makeSurface() || !startApp()) return DesktopProgram::Failed;
        makeLoop();
        measureLatency();
        playScript();
        loop->run();
        reportWindowSize();
        return finish();
    }

private:
    bool loadScript() {
        if (settings.scriptPath.empty()) return true;
        commands = readScript(settings.scriptPath);
        return commands.has_value();
    }

    // Only the mixer measures when a sound starts.
    bool findLatencyMixer() {
        if (settings.latencyReportPath.empty() || settings.mixer) return true;
        std::fprintf(stderr, "glissando: this sound player cannot measure latency\n");
        return false;
    }

    int openDisplay() {
        if (!settings.offscreen && (!hasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) {
            sayNoDisplay();
            return DesktopProgram::NoDisplay;
        }
        // Offscreen too, a quit request (the host's back key, SIGTERM) arrives as an event.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        if (settings.offscreen) return DesktopProgram::Ok;
        sdlWindow.reset(stage::WindowView::openWindow(settings.title, settings.width, settings.height));
        if (sdlWindow) return DesktopProgram::Ok;
        sayCannotMakeSurface();
        return DesktopProgram::Failed;
    }

    // Through a view of its own, gone before the app's is made: the app still gives its
    // surface attributes before its surface exists, and the window keeps the picture
    // until the app's first frame. Offscreen, no one sees the image before the app draws.
    void showLaunchPicture() {
        if (!sdlWindow || settings.launchPicture.empty()) return;
        stage::RefPtr<stage::Texture> picture(stage::Texture::createWithFile(settings.launchPicture));
        if (!picture) return;
        std::unique_ptr<stage::WindowView> launch = stage::WindowView::create(sdlWindow.get());
        if (!launch) return;
        const stage::Size& design = settings.launchDesignSize;
        launch->setDesignResolution(design, stage::ResolutionPolicy::ShowAll);
        stage::RefPtr<stage::Sprite> sprite(stage::Sprite::createWithTexture(picture.get()));
        sprite->setPosition(design.width / 2, design.height / 2);
        sprite->visit(launch->beginFrame(), stage::AffineTransform::identity(), 255);
        launch->endFrame();
        launch->waitForFrame();
    }

    bool loadApp() {
        app = loader();
        if (app) return true;
        std::fprintf(stderr, "glissando: the app did not start\n");
        return false;
    }

    bool makeSurface() {
        app->initSurfaceAttributes();
        if (settings.offscreen) {
            image = stage::OffscreenView::create(settings.width, settings.height);
            view = image.get();
        } else {
            window = stage::WindowView::create(sdlWindow.get());
            view = window.get();
        }
        if (view) return true;
        sayCannotMakeSurface();
        return false;
    }

    void sayCannotMakeSurface() const {
        std::fprintf(stderr, "glissando: cannot make a %dx%d surface to draw on\n", settings.width, settings.height);
    }

    bool startApp() {
        // One renderer draws everything: its uploads are the only copy of the pictures needed.
        stage::Texture::setKeepsPixels(false);
        stage::SceneManager& manager = stage::SceneManager::getInstance();
        manager.setView(view);
        input.emplace(*view, manager.getEventDispatcher());
        if (window) input->setWindowSize(window->getWindowSize());
        connectTextEntry(*input, window != nullptr);
        input->setDesktopKeys([this] { KeyHelpOverlay::toggleOnRunningScene(settings.keyHelp); },
                              settings.programSettingsKey);
        if (app->applicationDidFinishLaunching()) return true;
        std::fprintf(stderr, "glissando: the app did not start\n");
        manager.setView(nullptr);
        return false;
    }

    void makeLoop() {
        if (settings.mixer && settings.mixer->isOffline()) offlineMixer = settings.mixer;
        loop.emplace(window ? DesktopLoop(*window, *input) : DesktopLoop(!settings.fast));
        for (stage::InputSource* source : settings.inputSources) loop->addInputSource(*source);
        loop->setFrameHook([this](double dt) {
            if (settings.frameHook) settings.frameHook();
            if (latency) latency->collect();
            // Frames as fast as they go would outrun the picture loader's wall-clock
            // decodes: each is ready by the next frame, so a script meets every screen
            // at the same script time in every run.
            if (settings.fast) stage::TextureCache::getInstance().waitForAsyncLoads();
            double frameEnd = scriptTime.frameClock + dt;
            mixOfflineTo(frameEnd);
            if (!player || loop->isQuitting()) return;
            scriptTime = {DesktopLoop::Clock::now(), frameEnd};
            player->advance(dt);
            stopWhenDone();
        });
    }

    // Faster than real time, the mix keeps the script's clock: each command sounds from
    // its own moment, as in real time, not from the frame's.
    void mixOfflineTo(double frameEnd) {
        if (!offlineMixer) return;
        for (double due = player ? player->getNextDueTime() : frameEnd; due < frameEnd;
             due = player->getNextDueTime()) {
            offlineMixer->renderOfflineTo(due);
            player->runDueBy(due);
            stopWhenDone();
            if (loop->isQuitting()) return;
        }
        offlineMixer->renderOfflineTo(frameEnd);
    }

    void measureLatency() {
        if (settings.latencyReportPath.empty()) return;
        latency.emplace();
        settings.mixer->setStartLatencyObserver(&*latency);
        loop->setInputTimeHook(
            [this](std::optional<DesktopLoop::Clock::time_point> arrival) { latency->setInputArrival(arrival); });
    }

    void playScript() {
        if (!commands) return;
        std::string folder = std::filesystem::absolute(settings.scriptPath).parent_path().string();
        player.emplace(std::move(*commands), folder, stage::SceneManager::getInstance().getEventDispatcher(), &*input,
                       view);
        if (latency)
            player->setInputTimeHook([this](std::optional<double> due) {
                latency->setInputArrival(due ? std::optional(scriptTime.wallOf(*due)) : std::nullopt);
            });
        // A command due between two frames runs at its moment, not at the next frame.
        loop->setBetweenFramesHook([this](DesktopLoop::Clock::time_point nextFrame) {
            for (double due = player->getNextDueTime(); std::isfinite(due) && scriptTime.wallOf(due) < nextFrame;
                 due = player->getNextDueTime()) {
                std::this_thread::sleep_until(scriptTime.wallOf(due));
                player->runDueBy(due);
                stopWhenDone();
                if (loop->isQuitting()) return;
            }
        });
    }

    void stopWhenDone() {
        if (player->isQuitRequested() || !player->getError().empty() || (settings.offscreen && player->isFinished()))
            loop->quit();
    }

    void reportWindowSize() {
        if (!window || !settings.windowClosedHook) return;
        const stage::Size size = window->getWindowedSize();
        settings.windowClosedHook(int(size.width), int(size.height));
    }

    int finish() {
        int result = DesktopProgram::Ok;
        if (latency) settings.mixer->setStartLatencyObserver(nullptr);
        if (latency && !latency->write(settings.latencyReportPath, settings.mixer->getDeviceFormat())) {
            std::fprintf(stderr, "glissando: cannot write the latency report \"%s\"\n",
                         settings.latencyReportPath.c_str());
            result = DesktopProgram::Failed;
        }
        stage::TextInput::getInstance().setPlatformHook({});
        stage::SceneManager& manager = stage::SceneManager::getInstance();
        manager.reset();
        manager.setView(nullptr);
        if (player && !player->getError().empty()) {
            std::fprintf(stderr, "glissando: %s: %s\n", settings.scriptPath.c_str(), player->getError().c_str());
            return DesktopProgram::Failed;
        }
        return result;
    }

    const DesktopProgram::Settings& settings;
    const DesktopProgram::AppLoader& loader;
    stage::Application* app = nullptr;  // not owned
    std::optional<std::vector<ScriptCommand>> commands;
    stage::MixerSoundPlayer* offlineMixer = nullptr;  // when the mix follows the script's clock
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> sdlWindow{nullptr, SDL_DestroyWindow};
    std::unique_ptr<stage::WindowView> window;  // the app's view on sdlWindow
    std::unique_ptr<stage::OffscreenView> image;
    stage::RendererView* view = nullptr;  // the window or the image
    std::optional<InputTranslator> input;
    std::optional<DesktopLoop> loop;
    std::optional<LatencyReport> latency;
    std::optional<ScriptPlayer> player;
    ScriptTime scriptTime;
};

}  // namespace

int DesktopProgram::run(const AppLoader& loadApp) { return ProgramRun(settings, loadApp).run(); }

}  // namespace desktop

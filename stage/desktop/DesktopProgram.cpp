/*
 * Runs an app from start to end in a window or on an offscreen image and turns the outcome into a
 * result code. The script, if there is one, is read before anything is opened; then come SDL, the
 * surface, the view in the scene manager, input and the app's launch, and the loop runs until
 * something quits it. The view and input are locals while the scene manager and text entry are
 * singletons, so the order of the teardown after the loop matters.
 */
#include "stage/desktop/DesktopProgram.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "stage/core/Application.h"
#include "stage/core/SceneManager.h"
#include "stage/desktop/DesktopLoop.h"
#include "stage/desktop/InputTranslator.h"
#include "stage/desktop/ScriptPlayer.h"
#include "stage/desktop/ScriptReader.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/WindowView.h"
#include "stage/ui/TextInput.h"

namespace stage {

namespace {

// An empty variable counts as unset. This checks only that a display is named; SDL_InitSubSystem
// finds out whether it opens.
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
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open shows here. Copying through rdbuf leaves this stream's state alone, so an
    // empty file goes on to the parser as empty text.
    if (!in) {
        std::fprintf(stderr, "glissando: cannot read the script \"%s\"\n", path.c_str());
        return std::nullopt;
    }
    ScriptReader::Result script = ScriptReader::parse(text.str());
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
        TextInput& entry = TextInput::getInstance();
        if (!entry.isActive()) return false;
        switch (event.kind) {
            case TextInputEvent::Kind::Insert: entry.insertText(event.text); break;
            case TextInputEvent::Kind::Compose: entry.setComposition(event.text); break;
            case TextInputEvent::Kind::Backspace: entry.deleteBackward(); break;
            case TextInputEvent::Kind::Return: entry.submit(); break;
        }
        return true;
    });
    if (!window) return;
    // SDL can start with text input on, so it is turned off until the hook reports an open edit
    // box.
    SDL_StopTextInput();
    TextInput::getInstance().setPlatformHook([](bool active) { active ? SDL_StartTextInput() : SDL_StopTextInput(); });
}

}  // namespace

int DesktopProgram::run(Application& app) {
    std::optional<std::vector<ScriptCommand>> commands;
    if (!settings.scriptPath.empty()) {
        commands = readScript(settings.scriptPath);
        if (!commands) return BadInput;
    }

    // The test stops at a missing display, so SDL's video is not started then, and an offscreen
    // run skips both checks.
    if (!settings.offscreen && (!hasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) {
        sayNoDisplay();
        return NoDisplay;
    }
    // Offscreen too, a quit request (the host's back key, SIGTERM) arrives as an event.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    // Comes before either create() below, as a view asks for its surface with these attributes.
    app.initSurfaceAttributes();
    std::unique_ptr<WindowView> window;
    std::unique_ptr<OffscreenView> image;
    RendererView* view = nullptr;
    if (settings.offscreen) {
        image = OffscreenView::create(settings.width, settings.height);
        view = image.get();
    } else {
        window = WindowView::create(settings.title, settings.width, settings.height);
        view = window.get();
    }
    if (!view) {
        std::fprintf(stderr, "glissando: cannot make a %dx%d surface to draw on\n", settings.width, settings.height);
        return Failed;
    }

    SceneManager& manager = SceneManager::getInstance();
    manager.setView(view);
    InputTranslator input(*view);
    if (window) input.setWindowSize(window->getWindowSize());
    connectTextEntry(input, window != nullptr);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "glissando: the app did not start\n");
        manager.setView(nullptr);
        return Failed;
    }

    DesktopLoop loop = window ? DesktopLoop(*window, input) : DesktopLoop(!settings.fast);
    std::optional<ScriptPlayer> player;
    if (commands) {
        // Made absolute, so a later change of the working folder does not matter: "demo/a.txt" run
        // from /work gives /work/demo.
        std::string folder = std::filesystem::absolute(settings.scriptPath).parent_path().string();
        player.emplace(std::move(*commands), folder, &input, view);
        loop.setFrameHook([&](double dt) {
            player->advance(dt);
            // A finished script ends only an offscreen run; a window stays open until it is
            // closed, or until the script asks to quit or fails.
            if (player->isQuitRequested() || !player->getError().empty() ||
                (settings.offscreen && player->isFinished()))
                loop.quit();
        });
    }
    loop.run();

    TextInput::getInstance().setPlatformHook({});
    // The reset runs while the view is still set; the pointer is cleared after it, because the
    // view is destroyed on return.
    manager.reset();
    manager.setView(nullptr);
    if (player && !player->getError().empty()) {
        std::fprintf(stderr, "glissando: %s: %s\n", settings.scriptPath.c_str(), player->getError().c_str());
        return Failed;
    }
    return Ok;
}

}  // namespace stage

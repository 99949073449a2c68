/*
 * Commands run in order from one loop that stops when the next is not due yet, when a frame must
 * come first, or when the script is finished. A command holds back the ones after it by moving
 * `resumeAt` or by setting `waitForFrame`; the others are done as soon as they have run. Input
 * passes through small dispatch helpers that tell the hook its due time, and a failed command ends
 * the script with an error.
 */
#include "host/desktop/program/ScriptPlayer.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "host/desktop/program/InputTranslator.h"
#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"
#include "stage/input/InputSink.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/Log.h"
#include "stage/render/RendererView.h"

namespace desktop {

namespace {

// Frame steps add up in floating point; a command due within this is due now.
constexpr double kClockSlack = 1e-6;

// run() calls this for the four touch kinds only, so the default stands for Cancel.
stage::TouchPhase phaseOf(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Down: return stage::TouchPhase::Began;
        case ScriptCommand::Kind::Move: return stage::TouchPhase::Moved;
        case ScriptCommand::Kind::Up: return stage::TouchPhase::Ended;
        default: return stage::TouchPhase::Cancelled;
    }
}

// The modifier bit a key holds while it is down, as SDL's events carry it.
uint16_t modifierOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: return KMOD_LSHIFT;
        case SDLK_RSHIFT: return KMOD_RSHIFT;
        case SDLK_LCTRL: return KMOD_LCTRL;
        case SDLK_RCTRL: return KMOD_RCTRL;
        case SDLK_LALT: return KMOD_LALT;
        case SDLK_RALT: return KMOD_RALT;
        default: return 0;
    }
}

}  // namespace

// The sink is kept by reference and the pointers as given, so what they refer to must outlive the
// player.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> script, std::string scriptFolder, stage::InputSink& inputSink,
                           InputTranslator* translator, stage::RendererView* targetView)
    : commands(std::move(script)),
      folder(std::move(scriptFolder)),
      sink(inputSink),
      input(translator),
      view(targetView) {}

void ScriptPlayer::advance(double dt) {
    frameClock += dt;
    // runDueBy() may have moved the clock past the frames: with the clock at 1.02 and the frames
    // now at 1.01, it stays at 1.02 until they catch up.
    clock = std::max(clock, frameClock);
    // A screenshot asked for between frames is taken by the frame about to be drawn, so
    // what follows it runs only once that frame is done.
    const bool shotThisFrame = waitForFrame && view && view->hasPendingScreenshots();
    waitForFrame = false;
    if (!shotThisFrame) runDueCommands();
}

// A `time` behind the clock leaves the clock alone, yet whatever is due still runs.
void ScriptPlayer::runDueBy(double time) {
    clock = std::max(clock, time);
    runDueCommands();
}

double ScriptPlayer::getNextDueTime() const {
    if (finished || waitForFrame) return std::numeric_limits<double>::infinity();
    return resumeAt;
}

void ScriptPlayer::runDueCommands() {
    // Ten frames of 0.1 s add up to slightly less than 1.0; the slack lets a command due at 1.0
    // run on the tenth frame instead of the eleventh.
    while (!finished && !waitForFrame && clock + kClockSlack >= resumeAt) {
        // The lift comes before the next command and before the end check, so a tap on the
        // script's last line still gets its finger up.
        if (pendingLift.active) {
            pendingLift.active = false;
            fingersDown.erase(pendingLift.touchId);
            dispatchTouch(stage::TouchPhase::Ended, pendingLift.touchId, pendingLift.location);
            continue;
        }
        if (next == commands.size()) {
            finished = true;
            return;
        }
        // `next` is already past the command while it runs; waitFor() relies on that to step back
        // to itself.
        run(commands[next++]);
    }
}

void ScriptPlayer::run(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        // Counted from the clock, not from when the command was due: a wait of 0.5 that runs at
        // 1.01 ends at 1.51.
        case Kind::Wait: resumeAt = clock + command.seconds; return;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
            // The set of fingers down is kept here too, so that a later tap picks an id the script
            // is not holding.
            if (command.kind == Kind::Down) fingersDown.insert(command.touchId);
            if (command.kind == Kind::Up || command.kind == Kind::Cancel) fingersDown.erase(command.touchId);
            dispatchTouch(phaseOf(command.kind), command.touchId, command.location);
            return;
        case Kind::KeyBack: dispatchKeyClick(stage::KeyCode::Back); return;
        case Kind::KeyEnter: dispatchKeyClick(stage::KeyCode::Enter); return;
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (!input) return fail(command, "no input to send keys to");
            sendKey(command.text, command.kind == Kind::KeyDown);
            return;
        case Kind::Tap: tap(command); return;
        case Kind::WaitFor: waitFor(command); return;
        case Kind::Type:
            // Text that nothing takes is only logged, and the script goes on.
            if (!input || !input->sendText({TextInputEvent::Kind::Insert, command.text})) {
                stage::log("Script line %d: no text entry took \"%s\"", command.line, command.text.c_str());
            }
            return;
        case Kind::Screenshot:
            if (!view) return fail(command, "no view to take a screenshot of");
            // This only asks for the picture; the flag below stops the loop, so later commands
            // cannot change the scene before it is drawn.
            view->requestScreenshot((std::filesystem::path(folder) / command.text).string());
            waitForFrame = true;
            return;
        case Kind::Quit:
            // `finished` stops the loop, while `quitRequested` lets the caller tell this from a
            // script that ran out of commands.
            quitRequested = true;
            finished = true;
            return;
    }
}

void ScriptPlayer::tap(const ScriptCommand& command) {
    stage::Node* target = findTopmostNamed(stage::SceneManager::getInstance().getRunningScene(), command.text);
    if (!target) return fail(command, "no visible node named \"" + command.text + "\"");
    const stage::Size& size = target->getContentSize();
    // The centre is taken in the node's own space, (100, 50) for a size of 200 by 100, and then
    // converted, so the node's place in the scene counts.
    stage::Vec2 centre = target->convertToWorldSpace(stage::Vec2(size.width / 2, size.height / 2));
    int id = freeTouchId();
    fingersDown.insert(id);
    dispatchTouch(stage::TouchPhase::Began, id, centre);
    // The finger stays down until the clock reaches `resumeAt`; runDueCommands() then lifts it at
    // this same point, even if the node has moved meanwhile.
    pendingLift = {true, id, centre};
    resumeAt = clock + kTapHold;
}

void ScriptPlayer::waitFor(const ScriptCommand& command) {
    if (findTopmostNamed(stage::SceneManager::getInstance().getRunningScene(), command.text)) {
        // Cleared so that the next `waitfor` measures its own time.
        waitingSince.reset();
        return;
    }
    // Set on the first look only; later looks at the same command keep the start, or the limit
    // would never be reached.
    if (!waitingSince) waitingSince = clock;
    if (clock - *waitingSince >= kWaitForLimit)
        return fail(command, "no visible node named \"" + command.text + "\" came within " +
                                 std::to_string(int(kWaitForLimit)) + " s");
    // Only a frame can bring the node: look again at the next one.
    --next;
    // With `next` back on this command, the flag is what keeps the loop from running it again at
    // once without end.
    waitForFrame = true;
}

// Every command run in one go was due when the wait before it ended.
void ScriptPlayer::dispatchTouch(stage::TouchPhase phase, int touchId, stage::Vec2 location) {
    if (inputTimeHook) inputTimeHook(resumeAt);
    sink.dispatchTouches(phase, {{touchId, location}});
    // Ends the stamp, so sounds started later are not counted as answers to this touch.
    if (inputTimeHook) inputTimeHook(std::nullopt);
}

void ScriptPlayer::dispatchKeyClick(int keyCode) {
    // One stamp covers both the press and the release.
    if (inputTimeHook) inputTimeHook(resumeAt);
    sink.dispatchKey(keyCode, true);
    sink.dispatchKey(keyCode, false);
    if (inputTimeHook) inputTimeHook(std::nullopt);
}

// As the keyboard would send it, so the key takes the translator's whole path.
void ScriptPlayer::sendKey(const std::string& name, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    event.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    const uint16_t modifier = modifierOf(event.key.keysym.sym);
    // Updated before the event is sent, so a Shift press carries its own bit and its release no
    // longer does. For other keys the modifier is 0 and the held bits stay as they are.
    modifiersHeld = static_cast<uint16_t>(down ? modifiersHeld | modifier : modifiersHeld & ~modifier);
    event.key.keysym.mod = modifiersHeld;
    if (inputTimeHook) inputTimeHook(resumeAt);
    input->handle(event);
    if (inputTimeHook) inputTimeHook(std::nullopt);
}

// The smallest id not held: with 0 and 2 down, it gives 1.
int ScriptPlayer::freeTouchId() const {
    int id = 0;
    while (fingersDown.count(id)) ++id;
    return id;
}

void ScriptPlayer::fail(const ScriptCommand& command, const std::string& message) {
    error = "script line " + std::to_string(command.line) + ": " + message;
    stage::logPrint(stage::LogPriority::Error, stage::kEngineLogTag, "%s", error.c_str());
    finished = true;
}

stage::Node* ScriptPlayer::findTopmostNamed(stage::Node* root, const std::string& name) {
    // An invisible node hides its whole subtree from the search.
    if (!root || !root->isVisible()) return nullptr;
    const auto& children = root->getChildren();
    // Reverse drawing order: children at z >= 0 are drawn after their parent, the others before.
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->getLocalZOrder() < 0) continue;
        if (stage::Node* found = findTopmostNamed(children[i].get(), name)) return found;
    }
    // The node's turn comes between the children drawn over it and those drawn under it. One that
    // has the name but is not running is passed over, and the search goes on.
    if (root->getName() == name && root->isRunning()) return root;
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->getLocalZOrder() >= 0) continue;
        if (stage::Node* found = findTopmostNamed(children[i].get(), name)) return found;
    }
    return nullptr;
}

}  // namespace desktop

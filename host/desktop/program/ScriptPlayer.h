#pragma once
// Plays a read script against the running scene, on the script's own clock: the loop
// calls advance(dt) before each frame, and commands run when their time comes.
// Touches and keys go straight to the sink, in design points.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/desktop/program/ScriptCommand.h"
#include "stage/input/TouchPoint.h"

namespace stage {
class InputSink;
class Node;
class RendererView;
}  // namespace stage

namespace desktop {

class InputTranslator;

class ScriptPlayer {
public:
    // How long `tap` holds its finger down, in seconds.
    static constexpr double kTapHold = 0.1;
    // How long `waitfor` waits for its node before the script fails, in script seconds.
    static constexpr double kWaitForLimit = 60;
    // Hears the script time each touch or key was due just before it is dispatched,
    // and nullopt right after: e.g. to stamp the sounds the input starts.
    using InputTimeHook = std::function<void(std::optional<double> due)>;

    // Touches and keys go to `sink`; screenshots are saved below `folder`. None of the
    // pointers is owned; `input` (text for `type`) and `view` (screenshots) may be null,
    // and then those commands fail.
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string folder, stage::InputSink& sink,
                 InputTranslator* input, stage::RendererView* view);

    void setInputTimeHook(InputTimeHook hook) { inputTimeHook = std::move(hook); }

    // Moves the script clock on by dt and runs what has come due.
    void advance(double dt);
    // Between frames: moves the clock on to `time` (never back) and runs what has come
    // due by then. The next advance() still ends where the frames alone would.
    void runDueBy(double time);
    // The script time the next command is due; infinity while nothing can run before
    // the coming frame (finished, or a screenshot or `waitfor` waits for it).
    double getNextDueTime() const;
    // Ran its last command, hit `quit` or failed.
    bool isFinished() const { return finished; }
    bool isQuitRequested() const { return quitRequested; }
    // Empty unless a command failed; names its line.
    const std::string& getError() const { return error; }

    // The first visible, running node called `name`, searched from the topmost drawn
    // down; null when there is none.
    static stage::Node* findTopmostNamed(stage::Node* root, const std::string& name);

private:
    void runDueCommands();
    void run(const ScriptCommand& command);
    void tap(const ScriptCommand& command);
    void waitFor(const ScriptCommand& command);
    void fail(const ScriptCommand& command, const std::string& message);
    int freeTouchId() const;
    void dispatchTouch(stage::TouchPhase phase, int touchId, stage::Vec2 location);
    void dispatchKeyClick(int keyCode);
    void sendKey(const std::string& name, bool down);

    std::vector<ScriptCommand> commands;
    std::string folder;
    stage::InputSink& sink;
    InputTranslator* input;     // not owned
    stage::RendererView* view;  // not owned
    InputTimeHook inputTimeHook;
    size_t next = 0;
    double clock = 0;
    double frameClock = 0;  // the sum of the frames' dt
    double resumeAt = 0;
    bool waitForFrame = false;           // a screenshot or a `waitfor` needs the coming frame
    std::optional<double> waitingSince;  // when the running `waitfor` began
    bool finished = false;
    bool quitRequested = false;
    std::string error;
    std::set<int> fingersDown;
    uint16_t modifiersHeld = 0;  // SDL's modifier bits of the Shift, Ctrl and Alt keys held down
    struct PendingLift {
        bool active = false;
        int touchId = 0;
        stage::Vec2 location;
    } pendingLift;  // the second half of a tap
};

}  // namespace desktop

/*
 * Feeds hand-built SDL events to an InputTranslator and checks what comes out the other side.
 * Touches, engine keys and scrolls go through the stage's event dispatcher to an InputRecorder on
 * the running scene, while text entry and the desktop's own keys leave through handlers that a
 * test installs. Most tests call `send`, which passes the events on in order and returns the lines
 * they caused. The translator remembers fingers and keys that are down, so the order of events
 * within a test matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "host/desktop/program/InputTranslator.h"
#include "stage/input/KeyCode.h"
#include "stage/ui/EditBox.h"
#include "stage/ui/TextInput.h"
#include "tests/host/desktop/program/InputRecorder.h"
#include "tests/support/RecordingView.h"
#include "tests/support/StageFixture.h"

using namespace desktop;
using namespace stage;

namespace {

// A `which` of 0 stands for an ordinary mouse; SDL marks the mouse events it makes from touches
// with SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// No button state is filled in, so whether a move is a drag follows from the button events sent
// before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// `steps` notches of the wheel away from the person, the pointer at window (x, y).
SDL_Event wheel(int x, int y, float steps, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    // Only the precise amount is set, not the whole-number `y`, so the translator has to read the
    // steps from here.
    e.wheel.preciseY = steps;
    e.wheel.direction = direction;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's window coordinates:
// 0.125 of a height of 300 is 37.5, which is pixel 75.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sets the key code but no scancode, so these events test keys known by what they print;
// `placedKey` adds the place.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat;
    return e;
}

// A key by its place, printed as `printed` (another layout than the place's name).
SDL_Event placedKey(Uint32 type, SDL_Scancode place, SDL_Keycode printed = SDLK_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e = key(type, printed, repeat);
    e.key.keysym.scancode = place;
    return e;
}

// An 800 × 600 frame shows the design area at 0.625 with 75-pixel strips above and
// below; the window reports half the pixels, as a high-DPI window does.
class InputTranslatorTest : public StageFixture {
protected:
    // The base fixture is set up first, and only then is there a scene for the recorder to listen
    // on. A window of 400 × 300 against a view of 800 × 600 makes one window point two pixels.
    void SetUp() override {
        StageFixture::SetUp();
        recorder.emplace(runScene());
        input.setWindowSize(Size(400, 300));
    }
    // Events that are meant to cause nothing must still be reported as handled. Taking the lines
    // at the end means each call returns only what its own events caused.
    std::vector<std::string> send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) EXPECT_TRUE(input.handle(e));
        return recorder->take();
    }

    RecordingView view{Size(800, 600)};
    // Built from `view`, which must therefore be declared before it.
    InputTranslator input{view, manager().getEventDispatcher()};
    std::optional<InputRecorder> recorder;
};

TEST_F(InputTranslatorTest, MouseIsFingerZeroInDesignPoints) {
    using V = std::vector<std::string>;
    // Window (200, 150) is pixel (400, 300), the design centre.
    EXPECT_EQ(send({mouseMotion(10, 10)}), V{}) << "no button, no touch";
    EXPECT_EQ(send({mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150)}), V{"began 0 640,360"});
    // Window (400, 225) is pixel (800, 450). The design's y counts upwards from the bottom strip,
    // so it is (600 - 450 - 75) / 0.625 = 120, and x is 800 / 0.625 = 1280.
    EXPECT_EQ(send({mouseMotion(0, 150), mouseMotion(400, 225)}), (V{"moved 0 0,360", "moved 0 1280,120"}));
    // The end carries the release's own position, not that of the last move: pixel (200, 150)
    // gives 320 and (600 - 150 - 75) / 0.625 = 600.
    EXPECT_EQ(send({mouseButton(SDL_MOUSEBUTTONUP, 100, 75)}), V{"ended 0 320,600"});
    EXPECT_EQ(send({mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150, 0, SDL_BUTTON_RIGHT)}), V{}) << "left button only";
}

TEST_F(InputTranslatorTest, TouchscreenFingersGetSmallReusedIdsAndMadeUpMouseEventsAreIgnored) {
    using V = std::vector<std::string>;
    // SDL's ids 501 and 502 become 0 and 1. The made-up mouse press between them would otherwise
    // add a touch of its own. Height 0.125 is pixel 75, right where the top strip ends, so y is
    // (600 - 75 - 75) / 0.625 = 720.
    EXPECT_EQ(
        send({finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_TOUCH_MOUSEID),
              finger(SDL_FINGERDOWN, 502, 0, 0.125f)}),
        (V{"began 0 640,360", "began 1 0,720"}));
    EXPECT_EQ(send({finger(SDL_FINGERMOTION, 502, 1, 0.125f), mouseMotion(10, 10, SDL_TOUCH_MOUSEID)}),
              V{"moved 1 1280,720"});
    // Finger 502 still holds id 1, so the new finger gets the freed 0 and not 2.
    EXPECT_EQ(send({finger(SDL_FINGERUP, 501, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f)}),
              (V{"ended 0 640,360", "began 0 640,360"}))
        << "the lifted finger's id is the next finger's";
    // SDL can also report a mouse as a finger; counting that would double each click, which
    // already arrives as a mouse event.
    EXPECT_EQ(send({finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}), V{}) << "touches made from the mouse";
    // It was given no id when it went down, so there is no touch to end.
    EXPECT_EQ(send({finger(SDL_FINGERUP, 777, 0.5f, 0.5f)}), V{}) << "a finger never seen down";

    // Fingers 503 and 502 are still down. Each is cancelled where it was last seen, 502 at the
    // spot it moved to, and both ids become free, so the next finger starts at 0 again.
    input.cancelAllTouches();
    EXPECT_EQ(recorder->take(), (V{"cancelled 0 640,360", "cancelled 1 1280,720"}));
    EXPECT_EQ(send({finger(SDL_FINGERDOWN, 504, 0.5f, 0.5f)}), V{"began 0 640,360"});
}

TEST_F(InputTranslatorTest, BackKeysAndReturnBecomeEngineKeys) {
    using V = std::vector<std::string>;
    const std::string back = std::to_string(KeyCode::Back), enter = std::to_string(KeyCode::Enter);
    // Escape and the system's back key (below) both arrive as the engine's Back.
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1), key(SDL_KEYUP, SDLK_ESCAPE)}),
              (V{"key down " + back, "key up " + back}))
        << "auto-repeat is not a second press";
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK)}),
              (V{"key down " + back, "key up " + back}));
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}),
              (V{"key down " + enter, "key up " + enter}));
    // The event carries the printed letter but no place, and letters are recognised by place, so
    // the app hears nothing.
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_a)}), V{});
}

// F1 and F2 are the desktop's: each press runs its hook once, and the app hears nothing.
TEST_F(InputTranslatorTest, TheDesktopsOwnKeysRunTheirHooksAndReachNoApp) {
    std::vector<std::string> heard;
    input.setDesktopKeys([&heard] { heard.push_back("help"); }, [&heard] { heard.push_back("settings"); });
    // Of the five events only the two first presses count: the repeat and the releases run no
    // hook, and none of them falls through to the app.
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_F1), key(SDL_KEYDOWN, SDLK_F1, 1), key(SDL_KEYUP, SDLK_F1),
                    key(SDL_KEYDOWN, SDLK_F2), key(SDL_KEYUP, SDLK_F2)}),
              std::vector<std::string>{});
    EXPECT_EQ(heard, (std::vector<std::string>{"help", "settings"}));
}

// The piano's keys go by their place on the keyboard, whatever is printed on them.
TEST_F(InputTranslatorTest, KeysOfThePianoGoByTheirPlaceOnTheKeyboard) {
    using V = std::vector<std::string>;
    auto down = [](int code) { return "key down " + std::to_string(code); };
    auto up = [](int code) { return "key up " + std::to_string(code); };
    // The events for these rows leave the printed key as SDLK_UNKNOWN, so the place alone has to
    // produce the code.
    const struct {
        SDL_Scancode place;
        int code;
    } places[] = {
        {SDL_SCANCODE_Z, KeyCode::letter('Z')}, {SDL_SCANCODE_A, KeyCode::letter('A')},
        {SDL_SCANCODE_1, KeyCode::digit(1)},    {SDL_SCANCODE_9, KeyCode::digit(9)},
        {SDL_SCANCODE_0, KeyCode::digit(0)},    {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
        {SDL_SCANCODE_UP, KeyCode::ArrowUp},    {SDL_SCANCODE_DOWN, KeyCode::ArrowDown},
    };
    for (const auto& p : places) {
        // Names the key code in a failure, since all rows share the same check.
        SCOPED_TRACE(p.code);
        EXPECT_EQ(send({placedKey(SDL_KEYDOWN, p.place), placedKey(SDL_KEYUP, p.place)}),
                  (V{down(p.code), up(p.code)}));
    }
    // The place of Z on a German keyboard prints Y; a held key's repeats are no presses.
    EXPECT_EQ(send({placedKey(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_y), placedKey(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_y, 1),
                    placedKey(SDL_KEYUP, SDL_SCANCODE_Z, SDLK_y), placedKey(SDL_KEYUP, SDL_SCANCODE_Z, SDLK_y)}),
              (V{down(KeyCode::letter('Z')), up(KeyCode::letter('Z'))}));
    // Places without an engine key are swallowed. F1 comes here without its key code, so it is not
    // the desktop's help key either.
    EXPECT_EQ(send({placedKey(SDL_KEYDOWN, SDL_SCANCODE_F1), placedKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT)}), V{});
}

// Keys still down when the window loses focus would never hear their release.
TEST_F(InputTranslatorTest, LosingFocusReleasesEveryKeyStillDown) {
    using V = std::vector<std::string>;
    // The result is not needed, but `send` also empties the recorder, so what is taken below holds
    // only the releases.
    send({placedKey(SDL_KEYDOWN, SDL_SCANCODE_Z), placedKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    input.releaseAllKeys();
    V released = recorder->take();
    // The order in which held keys are released is left open, so both sides are compared sorted.
    // The sort is by text, not by number.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released,
              (V{"key up " + std::to_string(KeyCode::Space), "key up " + std::to_string(KeyCode::letter('Z'))}));
    // The release that comes later, once focus is back, was already sent.
    EXPECT_EQ(send({placedKey(SDL_KEYUP, SDL_SCANCODE_Z)}), V{});
    // The first call forgot the keys it released, so a second one has nothing to send.
    input.releaseAllKeys();
    EXPECT_EQ(recorder->take(), V{});
}

// Text typed into an open entry plays nothing; a key held from before is still released.
TEST_F(InputTranslatorTest, KeysTypedIntoAnOpenEntryAreNotThePianos) {
    using V = std::vector<std::string>;
    EditBox* box = EditBox::create(Size(200, 40));
    SceneManager::getInstance().getRunningScene()->addChild(box);
    // Q goes down before the entry opens, so the app has heard its press and must hear its
    // release. Z goes down afterwards, and the app hears neither its press nor its release.
    send({placedKey(SDL_KEYDOWN, SDL_SCANCODE_Q)});
    TextInput::getInstance().open(box);
    EXPECT_EQ(send({placedKey(SDL_KEYDOWN, SDL_SCANCODE_Z), placedKey(SDL_KEYUP, SDL_SCANCODE_Z),
                    placedKey(SDL_KEYUP, SDL_SCANCODE_Q)}),
              V{"key up " + std::to_string(KeyCode::letter('Q'))});
    // TextInput is a shared instance, so an entry left open would still take keys after this test.
    TextInput::getInstance().close(box);
}

TEST_F(InputTranslatorTest, TypingGoesToTheTextEntryWhileOneTakesIt) {
    using V = std::vector<std::string>;
    // Lets one handler play both an entry that takes the text and, once set to false, one that
    // refuses it.
    bool entryFocused = true;
    std::vector<std::string> typed;
    input.setTextInputHandler([&](const TextInputEvent& e) {
        if (!entryFocused) return false;
        // Indexed by the event's kind, so the order must follow that enum. The four names cover
        // just the kinds this test sends.
        const char* kinds[] = {"insert ", "compose ", "backspace", "return"};
        typed.push_back(kinds[int(e.kind)] + e.text);
        return true;
    });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text fields are fixed arrays, so a string has to fit together with its terminator;
    // this character is three bytes in UTF-8.
    std::strcpy(text.text.text, "琴");
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "q");

    EXPECT_EQ(send({editing, text, key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE),
                    key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}),
              V{})
        << "the entry took them all";
    // Six events leave four entries, because the releases of backspace and return are not text
    // input.
    EXPECT_EQ(typed, (V{"compose q", "insert 琴", "backspace", "return"}));

    // With the handler now returning false, Return goes on to the app as Enter.
    entryFocused = false;
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}),
              (V{"key down " + std::to_string(KeyCode::Enter), "key up " + std::to_string(KeyCode::Enter)}));
}

// An open entry takes the editing keys of a desktop text box, their repeats and their
// releases; the paste is SDL's clipboard. Without one they are the keys they always were.
TEST_F(InputTranslatorTest, EditingKeysGoToAnOpenEntry) {
    using V = std::vector<std::string>;
    // SDL's clipboard works only while the video subsystem is running, so it is started before the
    // text is set.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("from the clipboard"), 0) << SDL_GetError();
    EditBox* box = EditBox::create(Size(200, 40));
    SceneManager::getInstance().getRunningScene()->addChild(box);
    TextInput::getInstance().open(box);
    bool entryFocused = true;
    std::vector<std::string> typed;
    input.setTextInputHandler([&](const TextInputEvent& e) {
        if (!entryFocused) return false;
        // Follows the order of the event kinds, since the kind is the index; a new kind in the
        // middle would shift the names after it.
        const char* kinds[] = {"insert", "compose", "backspace", "return", "delete",     "cancel",
                               "left",   "right",   "home",      "end",    "select all", "paste"};
        // Spells an event as its kind, then "+shift" when the selection grows, then any text:
        // "home+shift" or "paste from the clipboard".
        typed.push_back(kinds[int(e.kind)] + std::string(e.extendSelection ? "+shift" : "") +
                        (e.text.empty() ? "" : " " + e.text));
        return true;
    });
    const auto press = [](SDL_Keycode code, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
        return key(SDL_KEYDOWN, code, repeat, modifiers);
    };
    const auto release = [](SDL_Keycode code) { return key(SDL_KEYUP, code); };

    // Twelve events give nine entries: the two releases and the last plain A are kept from the app
    // but are no editing commands. A letter's text comes as a separate SDL_TEXTINPUT event.
    EXPECT_EQ(send({press(SDLK_LEFT), press(SDLK_LEFT, KMOD_NONE, 1), release(SDLK_LEFT), press(SDLK_HOME, KMOD_LSHIFT),
                    press(SDLK_END, KMOD_RSHIFT), press(SDLK_RIGHT), press(SDLK_DELETE), press(SDLK_a, KMOD_LCTRL),
                    press(SDLK_v, KMOD_RCTRL), press(SDLK_ESCAPE), release(SDLK_ESCAPE), press(SDLK_a)}),
              V{})
        << "the entry took them all, releases too";
    // "left" stands twice because a held arrow key keeps moving the caret, whereas repeats of app
    // keys are dropped.
    EXPECT_EQ(typed, (V{"left", "left", "home+shift", "end+shift", "right", "delete", "select all",
                        "paste from the clipboard", "cancel"}));

    entryFocused = false;
    TextInput::getInstance().close(box);
    const std::string back = std::to_string(KeyCode::Back);
    // With no entry open, Escape is Back again, while Left and Delete reach the app as nothing.
    EXPECT_EQ(send({press(SDLK_ESCAPE), release(SDLK_ESCAPE), press(SDLK_LEFT), press(SDLK_DELETE)}),
              (V{"key down " + back, "key up " + back}));
    // Pairs with the SDL_InitSubSystem above, since SDL counts how often a subsystem was started.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The wheel scrolls where the pointer is, in notches; a flipped wheel ("natural"
// scrolling) turns the other way, and wheels SDL makes up from touches are none.
TEST_F(InputTranslatorTest, TheWheelScrollsWhereThePointerIs) {
    using V = std::vector<std::string>;
    // The pointer is mapped as for the mouse, so (100, 75) becomes 320,600. The flipped wheel's 2
    // turns into -2, and the third event is dropped for its touch-made mouse id.
    EXPECT_EQ(send({wheel(200, 150, -1), wheel(100, 75, 2, SDL_MOUSEWHEEL_FLIPPED),
                    wheel(200, 150, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)}),
              (V{"scroll 640,360 0,-1", "scroll 320,600 0,-2"}));
}

}  // namespace

/*
 * Sorts SDL events by type and passes them to the sink as touches, scrolls and keys, or to the
 * text handler as editing events. Pointer positions become frame pixels first and then, through
 * the view, design coordinates. A key press is offered to the text entry first, then matched by
 * its meaning, and last by its place on the keyboard. The id allocator and two key sets remember
 * what was pressed and who took it, so that a release follows its press and a stray one sends
 * nothing.
 */
#include "host/desktop/program/InputTranslator.h"

#include <SDL_clipboard.h>

#include <limits>
#include <utility>

#include "stage/core/View.h"
#include "stage/input/InputSink.h"
#include "stage/input/KeyCode.h"
#include "stage/ui/TextInput.h"

namespace desktop {

namespace {

// The mouse shares the finger ids with the touchscreen under an identity no touch has.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();

// The keys the app knows by their place on the keyboard (the piano's rows, its octave,
// level and sustain keys): a scancode is a place, whatever the layout prints on it.
int keyCodeAt(SDL_Scancode scancode) {
    namespace KeyCode = stage::KeyCode;
    // SDL numbers the letter scancodes in a row, so the distance from A gives the letter:
    // SDL_SCANCODE_C is 2 past A and yields 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KeyCode::letter(char('A' + (scancode - SDL_SCANCODE_A)));
    // In SDL's order 0 comes after 9, so this sum would turn it into 10; it has its own case
    // below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return KeyCode::digit(1 + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        case SDL_SCANCODE_0: return KeyCode::digit(0);
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_UP: return KeyCode::ArrowUp;
        case SDL_SCANCODE_DOWN: return KeyCode::ArrowDown;
        // Zero stands for a key the app does not know by place; handlePlacedKey drops it.
        default: return 0;
    }
}

using Kind = TextInputEvent::Kind;

// Called for the four caret keys alone, so the default can stand for End.
Kind moveOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return Kind::MoveLeft;
        case SDLK_RIGHT: return Kind::MoveRight;
        case SDLK_HOME: return Kind::MoveHome;
        default: return Kind::MoveEnd;
    }
}

// SDL allocates the text and leaves the freeing to the caller, so it is copied before SDL_free.
std::string clipboardText() {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

// What a key press does in an open text entry, if anything: the editing keys of a
// desktop text box.
std::optional<TextInputEvent> entryEventOf(const SDL_Keysym& key) {
    const bool control = (key.mod & KMOD_CTRL) != 0;
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return TextInputEvent{Kind::Return, ""};
        case SDLK_ESCAPE: return TextInputEvent{Kind::Cancel, ""};
        case SDLK_BACKSPACE: return TextInputEvent{Kind::Backspace, ""};
        case SDLK_DELETE: return TextInputEvent{Kind::Delete, ""};
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_HOME:
        case SDLK_END: return TextInputEvent{moveOf(key.sym), "", (key.mod & KMOD_SHIFT) != 0};
        // These two go by the letter the layout gives, not by place. Without Control they are
        // plain letters, which reach the entry as SDL_TEXTINPUT instead. The paste event leaves
        // here empty; handleEditingKey fills it in.
        case SDLK_a: return control ? std::optional(TextInputEvent{Kind::SelectAll, ""}) : std::nullopt;
        case SDLK_v: return control ? std::optional(TextInputEvent{Kind::Paste, ""}) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

InputTranslator::InputTranslator(stage::View& targetView, stage::InputSink& inputSink)
    : view(targetView), sink(inputSink), windowSize(targetView.getFrameSize()) {}

// Mouse positions are in window units, which can be larger than a pixel: with a window 1280 wide
// and a frame 2560 wide, x = 100 becomes pixel 200. A window size of zero scales by 1 rather than
// dividing by zero.
stage::Vec2 InputTranslator::windowToDesign(float x, float y) const {
    stage::Size frame = view.getFrameSize();
    float scaleX = windowSize.width > 0 ? frame.width / windowSize.width : 1;
    float scaleY = windowSize.height > 0 ? frame.height / windowSize.height : 1;
    return view.convertToDesign(stage::Vec2(x * scaleX, y * scaleY));
}

// SDL gives finger positions as fractions of the window, so windowSize plays no part: 0.5 on a
// frame 2560 wide is pixel 1280.
stage::Vec2 InputTranslator::normalisedToDesign(float x, float y) const {
    stage::Size frame = view.getFrameSize();
    return view.convertToDesign(stage::Vec2(x * frame.width, y * frame.height));
}

bool InputTranslator::sendText(const TextInputEvent& event) { return textInputHandler && textInputHandler(event); }

bool InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); return true;
        case SDL_MOUSEMOTION: handleMouseMotion(event.motion); return true;
        case SDL_MOUSEWHEEL: handleWheel(event.wheel); return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger, event.type); return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key, event.type == SDL_KEYDOWN); return true;
        // The answer of sendText is dropped: text that no entry takes still counts as handled
        // input.
        case SDL_TEXTINPUT: sendText({TextInputEvent::Kind::Insert, event.text.text}); return true;
        case SDL_TEXTEDITING: sendText({TextInputEvent::Kind::Compose, event.edit.text}); return true;
        default: return false;
    }
}

void InputTranslator::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    stage::Vec2 location = windowToDesign(float(button.x), float(button.y));
    if (down) {
        // The mouse holds an id only while the left button is down; motion and release look it up,
        // so a release without a press sends nothing.
        sink.dispatchTouches(stage::TouchPhase::Began, {{ids.acquire(kMouseFinger), location}});
    } else if (auto id = ids.release(kMouseFinger)) {
        sink.dispatchTouches(stage::TouchPhase::Ended, {{*id, location}});
    }
}

void InputTranslator::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    // No id means no button is held, so plain hovering sends no touches.
    if (auto id = ids.find(kMouseFinger)) {
        sink.dispatchTouches(stage::TouchPhase::Moved, {{*id, windowToDesign(float(motion.x), float(motion.y))}});
    }
}

// SDL's y is away from the person unless the system flips the wheel for "natural" scrolling.
void InputTranslator::handleWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    // Undoes the system's flip on both axes: a flipped preciseY of -1.5 is sent as 1.5.
    const float direction = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    sink.dispatchScroll(windowToDesign(float(wheel.mouseX), float(wheel.mouseY)),
                        stage::Vec2(wheel.preciseX * direction, wheel.preciseY * direction));
}

void InputTranslator::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    // Touches SDL makes up from the mouse would double the mouse finger.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    stage::Vec2 location = normalisedToDesign(finger.x, finger.y);
    if (type == SDL_FINGERDOWN) {
        sink.dispatchTouches(stage::TouchPhase::Began, {{ids.acquire(finger.fingerId), location, finger.pressure}});
    } else if (type == SDL_FINGERMOTION) {
        if (auto id = ids.find(finger.fingerId))
            sink.dispatchTouches(stage::TouchPhase::Moved, {{*id, location, finger.pressure}});
    } else if (auto id = ids.release(finger.fingerId)) {
        sink.dispatchTouches(stage::TouchPhase::Ended, {{*id, location}});
    }
}

void InputTranslator::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // The entry is asked before repeats are dropped, so a held Backspace goes on deleting there,
    // while the app hears one press however long the key is held.
    if (handleEditingKey(key, down) || key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: sink.dispatchKey(stage::KeyCode::Back, down); return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: sink.dispatchKey(stage::KeyCode::Enter, down); return;
        case SDLK_BACKSPACE: sink.dispatchKey(stage::KeyCode::Backspace, down); return;
        case SDLK_F1:
            if (down && helpKey) helpKey();
            return;
        case SDLK_F2:
            if (down && programSettingsKey) programSettingsKey();
            return;
        default: handlePlacedKey(key.keysym.scancode, down); return;
    }
}

// A held editing key repeats, as in any text box; the release of a key the entry took
// is the entry's too.
bool InputTranslator::handleEditingKey(const SDL_KeyboardEvent& key, bool down) {
    // Erasing finds nothing when the entry did not take the press, and the release then goes on to
    // the app.
    if (!down) return keysTakenByEntry.erase(key.keysym.sym) > 0;
    std::optional<TextInputEvent> event = entryEventOf(key.keysym);
    if (!event) return false;
    // The clipboard is read only when an entry is open to receive it.
    if (event->kind == Kind::Paste && stage::TextInput::getInstance().isActive()) event->text = clipboardText();
    // A refused press is not remembered, so handleKey treats it as an ordinary key, and its
    // release likewise.
    if (!sendText(*event)) return false;
    keysTakenByEntry.insert(key.keysym.sym);
    return true;
}

// While a text entry is open these keys type into it and play nothing; a key pressed
// before it opened is still released.
void InputTranslator::handlePlacedKey(SDL_Scancode scancode, bool down) {
    const int code = keyCodeAt(scancode);
    if (code == 0) return;
    // The order of the tests matters: with an entry open the press is never inserted, so its
    // release finds nothing to erase and stays silent too. A code already in the set is not sent
    // down twice.
    if (down ? stage::TextInput::getInstance().isActive() || !placedKeysDown.insert(code).second
             : placedKeysDown.erase(code) == 0)
        return;
    sink.dispatchKey(code, down);
}

void InputTranslator::releaseAllKeys() {
    // The set is emptied before the first dispatch, so a key up that still arrives later is not
    // sent a second time.
    for (int code : std::exchange(placedKeysDown, {})) sink.dispatchKey(code, false);
}

void InputTranslator::cancelAllTouches() {
    // With the ids forgotten, later motion or release of these fingers finds none and sends
    // nothing after the cancel.
    ids.clear();
    sink.cancelAllTouches();
}

}  // namespace desktop

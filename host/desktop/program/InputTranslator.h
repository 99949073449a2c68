#pragma once
// Turns SDL input events into the engine's touches and keys, delivered at once: the
// mouse is one finger, touchscreen fingers get small reused ids, positions become
// design coordinates through the view; the wheel scrolls where the pointer is. Mouse events SDL makes up from touches are
// ignored, so a finger never counts twice. Main thread only.
#include <functional>
#include <optional>
#include <set>

#include <SDL_events.h>

#include "host/desktop/program/TextInputEvent.h"
#include "host/desktop/program/TouchIdAllocator.h"
#include "stage/core/Size.h"
#include "stage/core/Vec2.h"

namespace stage {
class InputSink;
class View;
}  // namespace stage

namespace desktop {

class InputTranslator {
public:
    // Receives typed text; returns true when a text entry took it.
    using TextInputHandler = std::function<bool(const TextInputEvent&)>;

    // Neither is owned; both must outlive the translator.
    InputTranslator(stage::View& view, stage::InputSink& sink);

    // Window coordinates (what mouse events report) map onto the view's pixels through
    // this size; the view's frame size until set.
    void setWindowSize(const stage::Size& size) { windowSize = size; }
    void setTextInputHandler(TextInputHandler handler) { textInputHandler = std::move(handler); }
    // The desktop's own keys, which the app never hears: F1 (key help) and F2 (the
    // program's settings) run these when pressed.
    void setDesktopKeys(std::function<void()> help, std::function<void()> programSettings) {
        helpKey = std::move(help);
        programSettingsKey = std::move(programSettings);
    }
    // Hands text to the handler; false when there is none or no entry took it.
    bool sendText(const TextInputEvent& event);

    // True when the event was input (handled or deliberately ignored).
    bool handle(const SDL_Event& event);
    // Ends every finger in progress as cancelled, e.g. when the window is hidden.
    void cancelAllTouches();
    // Releases every key still down, e.g. when the window loses focus: it would never
    // hear their key ups.
    void releaseAllKeys();

private:
    stage::Vec2 windowToDesign(float x, float y) const;
    stage::Vec2 normalisedToDesign(float x, float y) const;
    void handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void handleWheel(const SDL_MouseWheelEvent& wheel);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    bool handleEditingKey(const SDL_KeyboardEvent& key, bool down);
    void handlePlacedKey(SDL_Scancode scancode, bool down);

    stage::View& view;
    stage::InputSink& sink;
    stage::Size windowSize;
    TouchIdAllocator ids;
    TextInputHandler textInputHandler;
    std::function<void()> helpKey;
    std::function<void()> programSettingsKey;
    std::set<SDL_Keycode> keysTakenByEntry;  // pressed into the text entry, so their release is its too
    std::set<int> placedKeysDown;            // engine codes of keys matched by place, pressed and not yet released
};

}  // namespace desktop

#pragma once
// The pieces every play screen builds itself from: keyboards, layout files, widget
// lookups and scroll bars.
#include <string>

#include "stage/core/Node.h"
#include "stage/platform/Log.h"
#include "stage/ui/Control.h"

class PianoKeyLayer;
class ZP_ControlLine;

// The tag of the layout root that holds a play screen's button bar "Image_1".
inline constexpr int kBarLayoutTag = 111;

// A built keyboard named `name` whose pictures are the frames "<prefix>w_1.png" …
// "<prefix>b_on.png" of the key sheet; not yet added. Null when it cannot be made.
PianoKeyLayer* createKeyboard(const std::string& name, const std::string& framePrefix, float blackKeyPosY);
// The keyboard the person plays, "keyLayer1" (the bottom one where a screen has two),
// made as createKeyboard does: the computer keyboard and notes from outside (MIDI) play
// it too.
PianoKeyLayer* createPlayedKeyboard(const std::string& framePrefix, float blackKeyPosY);
// The second keyboard of a screen with two, "keyLayer2": it sends on MIDI channel 2 and
// takes the notes of that channel, which `played` (on channel 1) leaves to it.
PianoKeyLayer* createSecondKeyboard(PianoKeyLayer* played, const std::string& framePrefix, float blackKeyPosY);

// A scroll bar centred at `centre`, added to `screen` at `zOrder` under `name`, with
// `onValueChanged` heard from now on. Null, logged, when the bar's pictures are
// missing: the screen then goes on without it, its keyboard where it was built.
ZP_ControlLine* addScrollBar(stage::Node* screen, const std::string& name, stage::Vec2 centre, int zOrder,
                             stage::Control::Handler onValueChanged);
// A bar of a screen with two keyboards: drawn at `scale`, then set to its stored `value`,
// whose value-changed places its keyboard and stores the value again. Nothing for a
// missing bar.
void restoreScrollBar(ZP_ControlLine* bar, float scale, float value);

// The bar's "Button_sustain", if the layout has it: held by a finger, it holds sustain.
// It shows only while the damper is on, since sustain changes nothing without it.
void bindSustainButton(stage::Node* button);
// Shows or hides the sustain button of the play screen `screen` (after the damper's
// setting changed); nothing on a screen without one.
void showSustainButton(stage::Node* screen, bool visible);

// The direct child `name` of `parent` as a T; null, with a log line, when there is none.
template <class T>
T* findWidget(stage::Node* parent, const char* name) {
    T* widget = parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
    if (!widget) stage::log("play screen: no widget %s under %s", name, parent ? parent->getName().c_str() : "(none)");
    return widget;
}

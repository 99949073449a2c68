#pragma once
// Plays a keyboard from the computer keyboard (the keys of ComputerKeyMap): its keys
// press and release the keyboard's keys, showing their pressed pictures, at the map's
// fixed level, which the person steps and which is kept in the program's settings;
// space holds sustain. A child of the keyboard it plays, so it goes with it; what it
// holds then is let go, and so is the sustain of the screen's button.
#include <functional>
#include <string>

#include "Classes/Sprite/ComputerKeyMap.h"
#include "Classes/Sprite/KeyPress.h"
#include "stage/core/Node.h"

class PianoKeyLayer;

class ComputerKeyboard : public stage::Node {
public:
    // `keyboard` is the node it is then added to; not owned.
    static ComputerKeyboard* create(PianoKeyLayer* keyboard);
    bool init() override;
    void onExit() override;

    const ComputerKeyMap& getMap() const { return map; }
    // What the screen does when the map's octave or level moves, when it does anything
    // (the desktop's notices, and its scroll to the keys the map now plays).
    void setNoticeHook(std::function<void(const std::string& text)> hook) { noticeHook = std::move(hook); }
    void setOctaveMovedHook(std::function<void()> hook) { octaveMovedHook = std::move(hook); }

private:
    explicit ComputerKeyboard(PianoKeyLayer* keyboard);
    void apply(const ComputerKeyMap::Effect& effect);
    KeyPress pressOf(int keyIndex) const;

    void tell(const std::string& text) const;

    PianoKeyLayer* keyboard;  // the parent
    ComputerKeyMap map;
    std::function<void(const std::string&)> noticeHook;
    std::function<void()> octaveMovedHook;
};

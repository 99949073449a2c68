#pragma once
// Plays a keyboard from the computer keyboard (the keys of ComputerKeyMap): its keys
// press and release the keyboard's keys, showing their pressed pictures, at the map's
// fixed level, which the person steps and which is kept in the program's settings;
// space holds sustain. A child of the keyboard it plays, so it goes with it; what it
// holds then is let go, and so is the sustain of the screen's button.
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

private:
    explicit ComputerKeyboard(PianoKeyLayer* keyboard);
    void apply(const ComputerKeyMap::Effect& effect);
    KeyPress pressOf(int keyIndex) const;

    PianoKeyLayer* keyboard;  // the parent
    ComputerKeyMap map;
};

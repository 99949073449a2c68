#pragma once
// The letters of the computer keyboard on the keys they play, as desktop piano programs
// show them: a small letter near the front of each key the map reaches at its current
// octave, following the keyboard as it scrolls and zooms. An overlay of its own, a child
// of the keyboard above its keys; it takes no touches.
#include <vector>

#include "stage/core/Node.h"

class ComputerKeyboard;
class PianoKeyLayer;
namespace stage {
class Label;
}

class ComputerKeyMarks : public stage::Node {
public:
    // Both not owned: `keyboard` is the parent it is then added to, `source` a child of it.
    static ComputerKeyMarks* create(PianoKeyLayer* keyboard, const ComputerKeyboard* source);
    bool init() override;
    void update(float dt) override;

    // The letter each key shows, by key index ('\0' for none).
    char getLetterOn(int keyIndex) const;

private:
    ComputerKeyMarks(PianoKeyLayer* layer, const ComputerKeyboard* played) : keyboard(layer), source(played) {}
    void place();

    PianoKeyLayer* keyboard;
    const ComputerKeyboard* source;
    std::vector<stage::Label*> labels;  // children, one for each note key of the map
    std::vector<int> keyIndices;        // the key each label stands on
};

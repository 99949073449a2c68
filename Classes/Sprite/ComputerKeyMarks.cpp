/*
 * Prints the computer keyboard's letters on the piano keys they play. Each update asks the
 * source's map for its current marks and puts one label on the key whose tag matches each mark.
 * labels and keyIndices run in parallel, and getLetterOn reads both to answer for a key. Labels
 * are added as needed and kept; those beyond the current marks are hidden.
 */
#include "Classes/Sprite/ComputerKeyMarks.h"

#include <string>

#include "Classes/Sprite/ComputerKeyboard.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/render/Label.h"

namespace {

constexpr float kFontSize = 20;
constexpr float kRaise = 22;  // the letter's centre above the key's front edge
constexpr stage::Color4B kOnWhite{90, 70, 40, 255};
constexpr stage::Color4B kOnBlack{235, 215, 160, 255};
// Key indices count the white keys first, so 52 and above take the light letter colour.
constexpr int kFirstBlackKey = 52;

}  // namespace

ComputerKeyMarks* ComputerKeyMarks::create(PianoKeyLayer* keyboard, const ComputerKeyboard* source) {
    return initialised(new ComputerKeyMarks(keyboard, source));
}

bool ComputerKeyMarks::init() {
    if (!Node::init()) return false;
    setName("computerKeyMarks");
    scheduleUpdate();
    return true;
}

// Gives a zero character when no visible label stands on the key.
char ComputerKeyMarks::getLetterOn(int keyIndex) const {
    for (size_t i = 0; i < keyIndices.size(); ++i)
        if (keyIndices[i] == keyIndex && labels[i]->isVisible()) return labels[i]->getString()[0];
    return '\0';
}

void ComputerKeyMarks::update(float) { place(); }

// Each frame: the octave, the scroll and the zoom may all have moved since the last.
void ComputerKeyMarks::place() {
    const std::vector<ComputerKeyMap::Mark> marks = source->getMap().getMarks();
    while (labels.size() < marks.size()) {
        stage::Label* label = stage::Label::createWithSystemFont("", "Arial", kFontSize);
        if (!label) return;
        addChild(label);
        labels.push_back(label);
    }
    // Cleared on every pass, so a label that finds no key this time cannot answer for its earlier
    // one.
    keyIndices.assign(labels.size(), -1);
    stage::Node* keyNode = keyboard->getKeyNode();
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setVisible(i < marks.size());
        if (i >= marks.size() || !keyNode) continue;
        const stage::RefPtr<PianoKey>* key = nullptr;
        for (const stage::RefPtr<PianoKey>& candidate : keyboard->getKeys())
            if (candidate->getTag() == marks[i].keyIndex) key = &candidate;
        if (!key) continue;
        keyIndices[i] = marks[i].keyIndex;
        const stage::Rect box = (*key)->getBoundingBox();
        // Going through world space takes in the keyboard's scroll and zoom; the raise is added
        // afterwards, in this node's own units.
        const stage::Vec2 front = keyNode->convertToWorldSpace(stage::Vec2(box.getMidX(), box.getMinY()));
        labels[i]->setString(std::string(1, marks[i].label));
        labels[i]->setTextColor(marks[i].keyIndex >= kFirstBlackKey ? kOnBlack : kOnWhite);
        labels[i]->setPosition(convertToNodeSpace(front) + stage::Vec2(0, kRaise));
    }
}

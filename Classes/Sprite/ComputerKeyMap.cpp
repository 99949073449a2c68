/*
 * Translates key codes into piano presses and releases, sustain, level and octave changes, by
 * state alone. keyDown tries the note keys first and leaves the rest to controlDown; both enter
 * the key in held with the piano key it pressed, or -1. keyUp answers from that entry and not from
 * the current octave, which is why a note held across an octave move is released on the key it
 * started on.
 */
#include "Classes/Sprite/ComputerKeyMap.h"

#include <algorithm>
#include <iterator>

#include "Classes/Sprite/KeyNotes.h"
#include "stage/input/KeyCode.h"

namespace {

using stage::KeyCode::digit;
using stage::KeyCode::letter;

// By semitone above the map's lowest C.
constexpr int kNoteKeys[] = {
    letter('Z'), letter('S'), letter('X'), letter('D'), letter('C'), letter('V'), letter('G'), letter('B'),
    letter('H'), letter('N'), letter('J'), letter('M'), letter('Q'), digit(2),    letter('W'), digit(3),
    letter('E'), letter('R'), digit(5),    letter('T'), digit(6),    letter('Y'), digit(7),    letter('U'),
    letter('I'), digit(9),    letter('O'), digit(0),    letter('P'),
};
// What each of them prints, in the same order.
constexpr char kNoteKeyLabels[] = "ZSXDCVGBHNJMQ2W3ER5T6Y7UI9O0P";
// The extra one is the string's closing zero: 29 keys, 30 characters.
static_assert(std::size(kNoteKeyLabels) == std::size(kNoteKeys) + 1);
constexpr int kHomeNote = 48;  // C3 on Z
constexpr int kSpan = static_cast<int>(std::size(kNoteKeys)) - 1;

// Z plays 48 - 36 = 12 at the lowest octave and 24 one octave higher, so the piano's lowest note
// must lie in 12..23 for the last move down to be the one that reaches it.
static_assert(kHomeNote + 12 * ComputerKeyMap::kLowestOctave <= KeyNotes::kLowestNote &&
              kHomeNote + 12 * (ComputerKeyMap::kLowestOctave + 1) > KeyNotes::kLowestNote);
// The same at the top: P plays 48 + 36 + 28 = 112 at the highest octave and 100 one below.
static_assert(kHomeNote + 12 * ComputerKeyMap::kHighestOctave + kSpan >= KeyNotes::kHighestNote &&
              kHomeNote + 12 * (ComputerKeyMap::kHighestOctave - 1) + kSpan < KeyNotes::kHighestNote);

using Kind = ComputerKeyMap::Effect::Kind;

}  // namespace

// The step is taken as given, not clamped as in setLevelStep, so the caller must pass one within
// range.
ComputerKeyMap::ComputerKeyMap(int initialStep, int stepCount) : levelStep(initialStep), levelSteps(stepCount) {}

void ComputerKeyMap::setLevelStep(int step) { levelStep = std::clamp(step, 0, levelSteps); }

// Without steps the level is full, which also avoids a division by zero; step 3 of 4 gives 0.75.
float ComputerKeyMap::getLevel() const { return levelSteps > 0 ? float(levelStep) / float(levelSteps) : 1.0f; }

// The note may lie beyond the piano's ends, which keyOfNote then reports as a negative index. S
// one octave up gives 48 + 12 + 1 = 61.
int ComputerKeyMap::noteOf(int keyCode) const {
    for (int semitone = 0; semitone <= kSpan; ++semitone)
        if (kNoteKeys[semitone] == keyCode) return kHomeNote + 12 * octave + semitone;
    return -1;
}

std::vector<ComputerKeyMap::Mark> ComputerKeyMap::getMarks() const {
    std::vector<Mark> marks;
    for (int semitone = 0; semitone <= kSpan; ++semitone) {
        const int keyIndex = KeyNotes::keyOfNote(kHomeNote + 12 * octave + semitone);
        if (keyIndex >= 0) marks.push_back({kNoteKeyLabels[semitone], keyIndex});
    }
    return marks;
}

std::string ComputerKeyMap::getLowestNoteName() const { return "C" + std::to_string(kHomeNote / 12 - 1 + octave); }

ComputerKeyMap::Effect ComputerKeyMap::keyDown(int keyCode) {
    if (held.contains(keyCode)) return {};
    const int note = noteOf(keyCode);
    if (note < 0) return controlDown(keyCode);
    const int keyIndex = KeyNotes::keyOfNote(note);
    // Entered even when the note is off the piano, so its repeats stay silent if the octave moves
    // while it is down.
    held[keyCode] = keyIndex;
    if (keyIndex < 0) return {};
    return {Kind::Press, keyIndex};
}

ComputerKeyMap::Effect ComputerKeyMap::controlDown(int keyCode) {
    Effect effect;
    switch (keyCode) {
        case stage::KeyCode::Space: effect = {Kind::SustainOn}; break;
        case stage::KeyCode::PageDown:
        case stage::KeyCode::PageUp: {
            const int moved =
                std::clamp(octave + (keyCode == stage::KeyCode::PageUp ? 1 : -1), kLowestOctave, kHighestOctave);
            if (moved != octave) effect = {Kind::OctaveChanged};
            octave = moved;
            break;
        }
        case stage::KeyCode::ArrowDown:
        case stage::KeyCode::ArrowUp: {
            const int step = keyCode == stage::KeyCode::ArrowUp ? 1 : -1;
            if (levelStep + step < 0 || levelStep + step > levelSteps) break;
            levelStep += step;
            effect = {Kind::LevelChanged};
            break;
        }
        default: return {};
    }
    // Also reached when the octave or level was already at its end; keys that are not the map's
    // returned earlier and never enter held.
    held[keyCode] = -1;
    return effect;
}

ComputerKeyMap::Effect ComputerKeyMap::keyUp(int keyCode) {
    auto entry = held.find(keyCode);
    if (entry == held.end()) return {};
    const int keyIndex = entry->second;
    held.erase(entry);
    // Tested before the index, since Space is held with -1 like the other control keys and its
    // release would be lost.
    if (keyCode == stage::KeyCode::Space) return {Kind::SustainOff};
    if (keyIndex < 0) return {};
    return {Kind::Release, keyIndex};
}

std::vector<ComputerKeyMap::Effect> ComputerKeyMap::releaseAll() {
    std::vector<Effect> effects;
    // keyUp erases the entry it is given, so the loop ends.
    while (!held.empty()) {
        Effect effect = keyUp(held.begin()->first);
        if (effect.kind != Kind::None) effects.push_back(effect);
    }
    return effects;
}

#pragma once
// The computer keyboard as a piano, keys matched by their place on the keyboard:
//   Z S X D C V G B H N J M    C3 to B3 (S, D, G, H, J the black keys)
//   Q 2 W 3 E R 5 T 6 Y 7 U    C4 to B4
//   I 9 O 0 P                  C5 to E5
// PageDown and PageUp move the map an octave down and up, and stop at the move that
// brings A0 (or C8) within reach. ArrowDown and ArrowUp make the fixed level the keys play
// at one step softer or louder. Space holds sustain. A held key plays once (the repeats a
// held key sends do nothing) and its release lets go of the very note it pressed, however
// the map has moved since. No other key is the map's: Escape, Enter and the rest pass by.
// Pure state; the caller presses the keys.
#include <map>
#include <string>
#include <vector>

class ComputerKeyMap {
public:
    // Octave moves from the map's home (Z = C3).
    static constexpr int kLowestOctave = -3;  // Z = C0: N, J, M play A0, A#0, B0
    static constexpr int kHighestOctave = 3;  // Z = C6: I plays C8

    struct Effect {
        enum class Kind { None, Press, Release, SustainOn, SustainOff, LevelChanged, OctaveChanged };
        Kind kind = Kind::None;
        int keyIndex = -1;  // Press, Release: the key (0..87)
        bool operator==(const Effect&) const = default;
    };

    // `levelStep` 0..`levelSteps`: the fixed level to start at.
    ComputerKeyMap(int levelStep, int levelSteps);

    Effect keyDown(int keyCode);
    Effect keyUp(int keyCode);
    // Lets go of every key held (the window lost focus): their releases, and sustain's.
    std::vector<Effect> releaseAll();

    // A key of the map as printed on the keyboard, and the key it plays now.
    struct Mark {
        char label;
        int keyIndex;
    };
    // Every note key that plays a key of the keyboard at the current octave, low to high.
    std::vector<Mark> getMarks() const;
    // The note Z plays now, by name ("C3").
    std::string getLowestNoteName() const;

    int getOctave() const { return octave; }
    int getLevelStep() const { return levelStep; }
    // The level set elsewhere (the program's settings panel); clamped to 0..levelSteps.
    void setLevelStep(int step);
    // The level the keys play at: 0 (softest) to 1 (full).
    float getLevel() const;

private:
    // The note a key code plays at the current octave; -1 when it is no note key.
    int noteOf(int keyCode) const;
    Effect controlDown(int keyCode);

    int octave = 0;
    int levelStep;
    int levelSteps;
    // Every key of the map now down, with the key index it pressed (-1 for none: a
    // control key, or a note beyond the keyboard's ends).
    std::map<int, int> held;
};

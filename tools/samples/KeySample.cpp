/*
 * Pairs the keyboard's sound names with their notes and derives names, frequencies and a
 * pitch-sorted list from them. Both lists are built on first use and then shared by reference.
 */
#include "tools/samples/KeySample.h"

#include <algorithm>
#include <cmath>

#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyTables.h"

std::string KeySample::getNoteName() const {
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Note 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, so "C4"; 21 gives "A0".
    return names[midiNote % 12] + std::to_string(midiNote / 12 - 1);
}

// Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double KeySample::getEqualTemperedHz() const { return 440.0 * std::exp2((midiNote - 69) / 12.0); }

const std::vector<KeySample>& KeySample::all() {
    static const std::vector<KeySample> keys = [] {
        std::vector<KeySample> keyboard;
        keyboard.reserve(kKeyCount);
        for (int index = 0; index < kKeyCount; ++index)
            keyboard.push_back({keySoundNames[index], KeyNotes::noteOfKey(index)});
        return keyboard;
    }();
    return keys;
}

const std::vector<KeySample>& KeySample::byPitch() {
    static const std::vector<KeySample> keys = [] {
        // Sorts a copy, so the keyboard order of all() is kept.
        std::vector<KeySample> sorted = all();
        std::sort(sorted.begin(), sorted.end(),
                  [](const KeySample& a, const KeySample& b) { return a.midiNote < b.midiNote; });
        return sorted;
    }();
    return keys;
}

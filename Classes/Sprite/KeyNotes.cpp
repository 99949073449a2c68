/*
 * Converts between key indexes, white keys first and then black, and MIDI notes.
 */
#include "Classes/Sprite/KeyNotes.h"

#include "Classes/Sprite/KeyTables.h"

namespace {

// Semitones above C of C D E F G A B.
constexpr int kWhiteSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

int noteOfWhiteKey(int index) {
    if (index < 2) return KeyNotes::kLowestNote + 2 * index;  // A0, B0
    const int fromC1 = index - 2;
    // Seven white keys to an octave, from C1 = 24: index 23 gives fromC1 21, so 24 + 12 * 3 + 0 =
    // 60, C4.
    return 24 + 12 * (fromC1 / 7) + kWhiteSemitones[fromC1 % 7];
}

}  // namespace

int KeyNotes::noteOfKey(int keyIndex) {
    if (keyIndex < 0 || keyIndex >= kKeyCount) return -1;
    if (keyIndex < kWhiteKeyCount) return noteOfWhiteKey(keyIndex);
    return noteOfWhiteKey(blackKeySlots[keyIndex - kWhiteKeyCount]) + 1;
}

int KeyNotes::keyOfNote(int note) {
    if (note < kLowestNote || note > kHighestNote) return -1;
    // Indexes do not follow pitch across the two colours, hence the search.
    for (int index = 0; index < kKeyCount; ++index)
        if (noteOfKey(index) == note) return index;
    return -1;
}

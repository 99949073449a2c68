#pragma once
// The MIDI note of each key and the key of each note: A0 is note 21, C4 note 60, C8
// note 108.
class KeyNotes {
public:
    static constexpr int kLowestNote = 21;
    static constexpr int kHighestNote = 108;

    // The note of key index 0..87; -1 for any other index.
    static int noteOfKey(int keyIndex);
    // The key index of a note; -1 for a note the keyboard does not have.
    static int keyOfNote(int note);
};

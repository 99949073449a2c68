#pragma once
// The tables the 88-key keyboard is built from. Index 0..51 are the white keys A0..C8,
// 52..87 the black keys A#0..A#7, low to high. They are constant-initialised inline
// variables: one definition for the whole program, ready before any scene exists, and
// alive to the end, so a key may keep a pointer to its sample name.

inline constexpr int kWhiteKeyCount = 52;
inline constexpr int kBlackKeyCount = 36;
inline constexpr int kKeyCount = kWhiteKeyCount + kBlackKeyCount;

// The sample file each key plays, by key index.
inline constexpr const char* keySoundNames[kKeyCount] = {
    "w_1.mp3",  "w_2.mp3",  "w_3.mp3",  "w_4.mp3",  "w_5.mp3",  "w_6.mp3",  "w_7.mp3",  "w_8.mp3",  "w_9.mp3",
    "w_10.mp3", "w_11.mp3", "w_12.mp3", "w_13.mp3", "w_14.mp3", "w_15.mp3", "w_16.mp3", "w_17.mp3", "w_18.mp3",
    "w_19.mp3", "w_20.mp3", "w_21.mp3", "w_22.mp3", "w_23.mp3", "w_24.mp3", "w_25.mp3", "w_26.mp3", "w_27.mp3",
    "w_28.mp3", "w_29.mp3", "w_30.mp3", "w_31.mp3", "w_32.mp3", "w_33.mp3", "w_34.mp3", "w_35.mp3", "w_36.mp3",
    "w_37.mp3", "w_38.mp3", "w_39.mp3", "w_40.mp3", "w_41.mp3", "w_42.mp3", "w_43.mp3", "w_44.mp3", "w_45.mp3",
    "w_46.mp3", "w_47.mp3", "w_48.mp3", "w_49.mp3", "w_50.mp3", "w_51.mp3", "w_52.mp3", "b_1.mp3",  "b_2.mp3",
    "b_3.mp3",  "b_4.mp3",  "b_5.mp3",  "b_6.mp3",  "b_7.mp3",  "b_8.mp3",  "b_9.mp3",  "b_10.mp3", "b_11.mp3",
    "b_12.mp3", "b_13.mp3", "b_14.mp3", "b_15.mp3", "b_16.mp3", "b_17.mp3", "b_18.mp3", "b_19.mp3", "b_20.mp3",
    "b_21.mp3", "b_22.mp3", "b_23.mp3", "b_24.mp3", "b_25.mp3", "b_26.mp3", "b_27.mp3", "b_28.mp3", "b_29.mp3",
    "b_30.mp3", "b_31.mp3", "b_32.mp3", "b_33.mp3", "b_34.mp3", "b_35.mp3", "b_36.mp3",
};

// The note name on each white key's label, by white key index.
inline constexpr const char* keyNoteNames[kWhiteKeyCount] = {
    "A0", "B0", "C1", "D1", "E1", "F1", "G1", "A1", "B1", "C2", "D2", "E2", "F2", "G2", "A2", "B2", "C3", "D3",
    "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5", "D5", "E5", "F5", "G5", "A5",
    "B5", "C6", "D6", "E6", "F6", "G6", "A6", "B6", "C7", "D7", "E7", "F7", "G7", "A7", "B7", "C8",
};

// Which sides of each white key a black key cuts away, choosing its pair of pictures:
// 1 right only, 2 left only, 3 both, 4 none.
inline constexpr int whiteKeyShapes[kWhiteKeyCount] = {
    1, 2, 1, 3, 2, 1, 3, 3, 2, 1, 3, 2, 1, 3, 3, 2, 1, 3, 2, 1, 3, 3, 2, 1, 3, 2,
    1, 3, 3, 2, 1, 3, 2, 1, 3, 3, 2, 1, 3, 2, 1, 3, 3, 2, 1, 3, 2, 1, 3, 3, 2, 4,
};

// For each black key, the white key on whose right edge it is centred.
inline constexpr int blackKeySlots[kBlackKeyCount] = {
    0,  2,  3,  5,  6,  7,  9,  10, 12, 13, 14, 16, 17, 19, 20, 21, 23, 24,
    26, 27, 28, 30, 31, 33, 34, 35, 37, 38, 40, 41, 42, 44, 45, 47, 48, 49,
};

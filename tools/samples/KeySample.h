#pragma once
// The 88 key samples as the keyboard names them, each with the note it must sound.
#include <string>
#include <vector>

struct KeySample {
    std::string fileName;  // "w_1.mp3" ...
    int midiNote = 0;      // 21 (A0) ... 108 (C8)

    std::string getNoteName() const;  // "A0", "A#0" ...
    // Equal temperament at A4 = 440 Hz.
    double getEqualTemperedHz() const;

    // In the keyboard's order: the white keys from A0 up, then the black keys from A#0 up.
    static const std::vector<KeySample>& all();
    // The same, from A0 up by semitones.
    static const std::vector<KeySample>& byPitch();
};

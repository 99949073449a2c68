#pragma once
// One press of a key as the keyboard reports it: which key, how loud it plays, the MIDI
// velocity it goes out with, the keyboard's MIDI channel and where the press came from,
// so whoever sends it on can tell the notes it delivered itself from the others.
class KeyPress {
public:
    enum class Source { finger, computerKey, midiNote };

    static constexpr int kFullVelocity = 100;

    int keyIndex = -1;  // 0..87
    float gain = 1;     // what its sample plays at, 1 at full level
    int velocity = kFullVelocity;
    int channel = 0;  // 0..15
    Source source = Source::finger;
};

#pragma once
// What the keys of one keyboard play through and report to, taken once when the keyboard
// is made rather than looked up on every touch.
#include <functional>

class Damper;
class KeyPressListener;
class PianoKey;
class ProgramSettings;

namespace stage {
class SoundPlayer;
}

class KeyServices {
public:
    // The services in place now: the stage's sound player, the damper, the program
    // settings and the press listener (null when there is none).
    static KeyServices current();

    stage::SoundPlayer* soundPlayer = nullptr;
    Damper* damper = nullptr;
    const ProgramSettings* settings = nullptr;
    KeyPressListener* pressListener = nullptr;
    int channel = 0;  // the MIDI channel the keyboard sends on, 0..15
    // The finger that takes over `key` as its last holder lets go, or -1; never the
    // finger `leaving`. Unset: nobody.
    std::function<int(const PianoKey& key, int leaving)> successor;
};

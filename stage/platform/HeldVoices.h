#pragma once
// Which of the sound player's voices still answer something the person holds down (a
// finger, a key). The player asks only when every voice sounds and a new sound must
// take one, so a sound someone holds is the last to go.
namespace stage {

class HeldVoices {
public:
    virtual ~HeldVoices() = default;
    // The thread that starts sounds. `voice` is an id the player's play returned.
    virtual bool isVoiceHeld(int voice) const = 0;
};

}  // namespace stage

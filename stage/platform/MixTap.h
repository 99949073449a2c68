#pragma once
// A listener to the final mix the sound player sends to the device.
#include <cstdint>

namespace stage {

class MixTap {
public:
    virtual ~MixTap() = default;
    // Called on the audio thread with each mixed period: it must not lock, allocate
    // or block (unless the player is offline, see SoundPlayer::isOffline). Samples are signed 16-bit, interleaved.
    virtual void onMix(const int16_t* samples, int frames, int channels, int sampleRate) = 0;
};

}  // namespace stage

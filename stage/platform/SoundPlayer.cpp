#include "stage/platform/SoundPlayer.h"

#include "stage/platform/CurrentService.h"
#include "stage/platform/MixerSoundPlayer.h"

namespace stage {

// The current stage keeps which player it plays through, not the player itself.
SoundPlayer& SoundPlayer::getInstance() {
    SoundPlayer* installed = CurrentService<SoundPlayer*>::get();
    return installed ? *installed : MixerSoundPlayer::getDefault();
}

void SoundPlayer::setInstance(SoundPlayer* player) { CurrentService<SoundPlayer*>::get() = player; }

int SoundPlayer::playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                                    float /*lowPassHz*/) {
    return playEffect(name, loop, pitch, pan, gain);
}

}  // namespace stage

#include "stage/platform/SoundPlayer.h"

#include "stage/platform/MixerSoundPlayer.h"

namespace stage {
namespace {
SoundPlayer* installedPlayer = nullptr;  // not owned
}

SoundPlayer& SoundPlayer::getInstance() {
    if (installedPlayer) return *installedPlayer;
    static MixerSoundPlayer defaultPlayer;
    return defaultPlayer;
}

void SoundPlayer::setInstance(SoundPlayer* player) { installedPlayer = player; }

}  // namespace stage

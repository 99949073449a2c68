#include "stage/platform/SoundPlayer.h"

#include "stage/platform/MixerSoundPlayer.h"

namespace stage {
namespace {
SoundPlayer* installedPlayer = nullptr;  // not owned
}

SoundPlayer& SoundPlayer::getInstance() {
    return installedPlayer ? *installedPlayer : MixerSoundPlayer::getDefault();
}

void SoundPlayer::setInstance(SoundPlayer* player) { installedPlayer = player; }

}  // namespace stage

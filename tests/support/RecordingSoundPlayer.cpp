#include "tests/support/RecordingSoundPlayer.h"

int RecordingSoundPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    effects.push_back({name, volume, loop, pitch, pan, gain});
    return static_cast<int>(effects.size());
}

bool RecordingSoundPlayer::playMusic(const std::string& path) {
    music.push_back(path);
    musicPlaying = true;
    return true;
}

std::vector<std::string> RecordingSoundPlayer::getEffectNames() const {
    std::vector<std::string> names;
    for (const Effect& effect : effects) names.push_back(effect.name);
    return names;
}

void RecordingSoundPlayer::clear() {
    effects.clear();
    stops.clear();
    preloaded.clear();
    music.clear();
    musicPlaying = false;
}

#include "Classes/Sprite/Damper.h"

#include <algorithm>
#include <utility>

#include "Classes/Settings/ProgramSettings.h"
#include "stage/platform/SoundPlayer.h"

Damper* Damper::getInstance() {
    static Damper* instance = new Damper();
    return instance;
}

void Damper::setSustain(SustainSource source, bool held) {
    const unsigned bit = 1u << static_cast<unsigned>(source);
    sustainSources = held ? sustainSources | bit : sustainSources & ~bit;
    if (isSustainHeld()) return;
    for (int voice : std::exchange(sustained, {})) stop(voice);
}

void Damper::keyStarted(const PianoKey* key, int voice) {
    if (voice < 0) return;
    owners[voice] = key;
    std::erase(sustained, voice);
}

void Damper::keyReleased(const PianoKey* key, int voice) {
    auto owner = owners.find(voice);
    if (owner == owners.end() || owner->second != key) return;
    if (!ProgramSettings::getInstance()->getDamper()) return;
    if (isSustainHeld()) {
        if (std::find(sustained.begin(), sustained.end(), voice) == sustained.end()) sustained.push_back(voice);
        return;
    }
    stop(voice);
}

void Damper::stop(int voice) {
    owners.erase(voice);
    stage::SoundPlayer::getInstance().stopEffect(voice, kFadeSeconds);
}

#include "Classes/Sprite/Damper.h"

#include <algorithm>
#include <utility>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "stage/platform/SoundPlayer.h"

Damper* Damper::getInstance() {
    static Damper* instance = new Damper();
    return instance;
}

void Damper::setSustain(SustainSource source, bool held) {
    const unsigned bit = 1u << static_cast<unsigned>(source);
    const bool wasHeld = isSustainHeld();
    sustainSources = held ? sustainSources | bit : sustainSources & ~bit;
    if (wasHeld != isSustainHeld())
        if (KeyPressListener* listener = KeyPressListener::get()) listener->sustainChanged(isSustainHeld());
    if (isSustainHeld()) return;
    for (int voice : std::exchange(sustained, {})) stop(voice);
}

void Damper::keyStarted(const PianoKey* key, int voice) {
    if (voice < 0) return;
    std::erase_if(owners, [voice](const auto& owner) { return owner.first == voice; });
    owners.emplace_back(voice, key);
    std::erase(sustained, voice);
}

void Damper::keyReleased(const PianoKey* key, int voice) {
    auto owner = std::find(owners.begin(), owners.end(), std::pair<int, const PianoKey*>(voice, key));
    if (owner == owners.end()) return;
    owners.erase(owner);
    if (!ProgramSettings::getInstance()->getDamper()) return;
    if (isSustainHeld()) {
        if (std::find(sustained.begin(), sustained.end(), voice) == sustained.end()) sustained.push_back(voice);
        return;
    }
    stop(voice);
}

void Damper::stop(int voice) { stage::SoundPlayer::getInstance().stopEffect(voice, kFadeSeconds); }

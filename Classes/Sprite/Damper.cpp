/*
 * Decides how fast the sound of a released key dies away, from the key's pitch and the deepest of
 * the sustain sources. A voice passes through two lists: owners while its key is down, then
 * sustained if the key is let go with the pedal even slightly down. Each change of the overall
 * depth paces the sustained voices anew, and they are forgotten once it reaches 0. A voice number
 * can be used again for another sound, so keyStarted() clears old entries for it from both lists.
 */
#include "Classes/Sprite/Damper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "Classes/Sprite/PianoKey.h"
#include "stage/platform/SoundPlayer.h"

namespace {

constexpr float kLowestFortyDecibelSeconds = 0.45f;
constexpr float kKeysPerHalving = 30;
// The sound player's stop falls 60 dB in its time; the felts are measured by 40.
constexpr float kSixtyOverForty = 1.5f;
constexpr float kOnFromDepth = 0.5f;

}  // namespace

Damper* Damper::getInstance() {
    static Damper* instance = new Damper();
    return instance;
}

float Damper::getFadeSeconds(int keyIndex) {
    const int note = KeyNotes::noteOfKey(keyIndex);
    if (note > kHighestDampedNote) return std::numeric_limits<float>::infinity();
    const float keysUp = float(note - KeyNotes::kLowestNote);
    // A0 gives 1.5 * 0.45 = 0.675 s, the key 30 notes higher half of that, and note 90 about 0.14
    // s.
    return kSixtyOverForty * kLowestFortyDecibelSeconds * std::exp2(-keysUp / kKeysPerHalving);
}

float Damper::getSustainDepth() const { return *std::max_element(depths.begin(), depths.end()); }

bool Damper::isSustainHeldBesides(SustainSource source) const {
    // Half pedal does not count here, just a source at full depth.
    for (size_t other = 0; other < depths.size(); ++other)
        if (other != static_cast<size_t>(source) && depths[other] >= 1.0f) return true;
    return false;
}

void Damper::setSustainDepth(SustainSource source, float depth) {
    const float before = getSustainDepth();
    depths[static_cast<size_t>(source)] = std::clamp(depth, 0.0f, 1.0f);
    // A source moving beneath a deeper one changes nothing: with the space bar at 1, a pedal going
    // from 0 to 0.6 ends here.
    if (getSustainDepth() == before) return;
    // What listens (a take) hears sustain on or off, half way down, as a switch pedal sends it.
    if ((before >= kOnFromDepth) != (getSustainDepth() >= kOnFromDepth))
        if (KeyPressListener* listener = KeyPressListener::get())
            listener->sustainChanged(getSustainDepth() >= kOnFromDepth);
    for (const Released& released : sustained) damp(released);
    // Cleared after the loop, so each voice has first been given its plain fade.
    if (getSustainDepth() == 0.0f) sustained.clear();
}

void Damper::keyStarted(const PianoKey* key, int voice) {
    if (voice < 0) return;
    std::erase_if(owners, [voice](const auto& owner) { return owner.first == voice; });
    owners.emplace_back(voice, key);
    // Otherwise the next pedal move would fade the new sound in place of the old one.
    std::erase_if(sustained, [voice](const Released& released) { return released.voice == voice; });
}

void Damper::keyReleased(const PianoKey* key, int voice) {
    auto owner = std::find(owners.begin(), owners.end(), std::pair<int, const PianoKey*>(voice, key));
    // The voice has gone to another sound, or none was started (-1), so there is nothing of this
    // key's to stop.
    if (owner == owners.end()) return;
    owners.erase(owner);
    const Released released{voice, getFadeSeconds(key->getIndex())};
    // Tested after the owner is erased, so isVoiceHeld() is right with the damper off too.
    if (!ProgramSettings::getInstance()->getDamper() || std::isinf(released.fadeSeconds)) return;
    // Listed even when sustain is fully down, so that lifting the pedal later finds the voice.
    if (getSustainDepth() > 0.0f) sustained.push_back(released);
    // Fully held, it rings on as it is.
    if (!isSustainHeld()) damp(released);
}

bool Damper::isVoiceHeld(int voice) const {
    return std::any_of(owners.begin(), owners.end(), [voice](const auto& owner) { return owner.first == voice; });
}

// Infinite with the pedal fully down: the sound holds where it has got to.
void Damper::damp(const Released& released) const {
    const float open = 1.0f - getSustainDepth();
    // At depth 0.5 the fall takes twice as long, at 0.75 four times; the test keeps a depth of 1
    // from dividing by zero.
    const float seconds = open > 0.0f ? released.fadeSeconds / open : std::numeric_limits<float>::infinity();
    stage::SoundPlayer::getInstance().stopEffect(released.voice, seconds);
}

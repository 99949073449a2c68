/*
 * Plays nothing: each request is appended to a list that tests read back, and samples given to
 * feed go to the registered taps within the same call.
 */
#include "tests/support/RecordingSoundPlayer.h"

#include <algorithm>

namespace {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;

}  // namespace

int RecordingSoundPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    return playFilteredEffect(name, loop, pitch, pan, gain, 0);
}

int RecordingSoundPlayer::playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                                             float lowPassHz) {
    effects.push_back({name, volume, loop, pitch, pan, gain, lowPassHz});
    // The size after the push serves as the voice id, so the first play gets 1, and a Stop with
    // voice 1 refers to effects[0].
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

// Voice ids start again at 1 afterwards, while the taps and the stalled-time setting stay.
void RecordingSoundPlayer::clear() {
    effects.clear();
    stops.clear();
    preloaded.clear();
    music.clear();
    musicPlaying = false;
}

void RecordingSoundPlayer::feed(const std::vector<int16_t>& samples, int periodFrames) const {
    const size_t period = static_cast<size_t>(periodFrames) * kChannels;
    for (size_t at = 0; at < samples.size(); at += period) {
        // The last period may be short: 600 samples at 256 frames go out as 256 frames, then 44.
        const size_t n = std::min(period, samples.size() - at);
        for (stage::MixTap* tap : taps)
            tap->onMix(&samples[at], static_cast<int>(n / kChannels), kChannels, kSampleRate);
    }
}

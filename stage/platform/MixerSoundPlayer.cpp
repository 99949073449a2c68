#include "stage/platform/MixerSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/platform/MixTap.h"

namespace stage {

MixerSoundPlayer& MixerSoundPlayer::getDefault() {
    static MixerSoundPlayer player;
    return player;
}

MixerSoundPlayer::~MixerSoundPlayer() { close(); }

bool MixerSoundPlayer::open() {
    if (state != State::Closed) return state == State::Open;
    std::string error;
    if (!openDevice(error)) {
        logWarning("No audio device (%s); trying the dummy driver", error.c_str());
        // An override beats SDL_AUDIODRIVER from the environment, which may be what failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool opened = openDevice(error);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            logWarning("No audio output at all (%s); sound stays off", error.c_str());
            state = State::Silent;
            return false;
        }
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logWarning("No MP3 decoder: %s", Mix_GetError());
    Mix_AllocateChannels(kVoiceCount);
    Mix_SetPostMix(onPostMix, this);
    state = State::Open;
    return true;
}

bool MixerSoundPlayer::openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return false;
    }
    // Only the period may differ from what is asked: the taps and the recorder rely on
    // the mix being exactly 48 kHz stereo S16, and SDL converts if the device is not.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kRequestedPeriodFrames, nullptr,
                            SDL_AUDIO_ALLOW_SAMPLES_CHANGE) < 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName = driver ? driver : "";
    return true;
}

void MixerSoundPlayer::close() {
    if (state == State::Open) {
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [name, chunk] : effects) Mix_FreeChunk(chunk);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects.clear();
    for (auto& input : voiceInputTimes) input.store(0);
    pendingInputTime.reset();
    observedPeriodFrames.store(0);
    driverName.clear();
    state = State::Closed;
}

bool MixerSoundPlayer::ensureOpen() { return state == State::Open || open(); }

MixerSoundPlayer::DeviceFormat MixerSoundPlayer::getDeviceFormat() const {
    if (state != State::Open) return {};
    int observed = observedPeriodFrames.load(std::memory_order_relaxed);
    // The dummy and disk drivers take each period as it is mixed; SDL's hardware
    // backends keep a second period queued while the next one is mixed.
    bool virtualDevice = driverName == "dummy" || driverName == "disk";
    return {driverName, kSampleRate, kChannels, observed > 0 ? observed : kRequestedPeriodFrames,
            virtualDevice ? 1 : 2};
}

void MixerSoundPlayer::setEffectsVolume(float volume) { effectsVolume = std::clamp(volume, 0.0f, 1.0f); }

int MixerSoundPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (!ensureOpen()) return -1;
    Mix_Chunk* chunk = loadEffect(name);
    if (!chunk) return -1;
    if (pitch != 1.0f && !pitchWarned) {
        logWarning("Pitch %.2f is not supported; playing at 1.0", pitch);
        pitchWarned = true;
    }
    int voice = pickVoice();
    voiceInputTimes[voice].store(pendingInputTime ? pendingInputTime->time_since_epoch().count() : 0);
    // Registered before the voice starts, so the very first period it is mixed in is seen.
    if (pendingInputTime) Mix_RegisterEffect(voice, onVoiceMixed, nullptr, this);
    float level = std::clamp(gain * effectsVolume, 0.0f, 1.0f);
    Mix_Volume(voice, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    applyPan(voice, pan);
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
        logWarning("Cannot play sound %s: %s", name.c_str(), Mix_GetError());
        return -1;
    }
    voiceStartOrder[voice] = ++playCount;
    return voice;
}

void MixerSoundPlayer::preloadEffect(const std::string& name) {
    if (ensureOpen()) loadEffect(name);
}

Mix_Chunk* MixerSoundPlayer::loadEffect(const std::string& name) {
    auto cached = effects.find(name);
    if (cached != effects.end()) return cached->second;
    std::string path = FileLocator::getInstance().fullPathFor(name);
    if (path.empty()) {
        logWarning("Sound file not found: %s", name.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("Cannot decode sound file %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    effects.emplace(name, chunk);
    return chunk;
}

int MixerSoundPlayer::pickVoice() {
    int voice = Mix_GroupAvailable(-1);
    if (voice >= 0) return voice;
    // SDL_mixer's own oldest-voice search works in whole milliseconds, which cannot
    // order the many notes of one glissando frame; the play counter can.
    voice = static_cast<int>(std::min_element(voiceStartOrder.begin(), voiceStartOrder.end()) -
                             voiceStartOrder.begin());
    Mix_HaltChannel(voice);
    return voice;
}

void MixerSoundPlayer::applyPan(int voice, float pan) {
    if (pan == 0.0f) return;  // a finished or halted voice has already dropped its old panning
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(voice, left, right);
}

bool MixerSoundPlayer::playMusic(const std::string& path) {
    if (!ensureOpen()) return false;
    stopMusic();
    music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logWarning("Cannot play music file %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    if (Mix_PlayMusic(music, 0) < 0) {
        logWarning("Cannot play music file %s: %s", path.c_str(), Mix_GetError());
        stopMusic();
        return false;
    }
    return true;
}

void MixerSoundPlayer::stopMusic() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

bool MixerSoundPlayer::isMusicPlaying() const { return music && Mix_PlayingMusic() != 0; }

void MixerSoundPlayer::addMixTap(MixTap* tap) {
    if (!tap) return;
    for (auto& slot : taps)
        if (slot.load() == tap) return;
    for (auto& slot : taps) {
        MixTap* expected = nullptr;
        if (slot.compare_exchange_strong(expected, tap)) return;
    }
    logWarning("Too many mix taps (%d); one more is ignored", kMaxMixTaps);
}

void MixerSoundPlayer::removeMixTap(MixTap* tap) {
    for (auto& slot : taps) {
        MixTap* expected = tap;
        slot.compare_exchange_strong(expected, nullptr);
    }
    // A mix that began before the slot was cleared may still be calling the tap.
    uint64_t started = mixesStarted.load();
    while (mixesFinished.load(std::memory_order_acquire) < started) std::this_thread::yield();
}

void MixerSoundPlayer::setPendingInputTime(std::optional<std::chrono::steady_clock::time_point> inputTime) {
    pendingInputTime = inputTime;
}

std::vector<std::chrono::nanoseconds> MixerSoundPlayer::takeStartLatencies() {
    std::vector<std::chrono::nanoseconds> latencies(startLatencies.getAvailable());
    latencies.resize(startLatencies.read(latencies.data(), latencies.size()));
    return latencies;
}

void MixerSoundPlayer::onPostMix(void* player, uint8_t* stream, int length) {
    auto* self = static_cast<MixerSoundPlayer*>(player);
    self->mixesStarted.fetch_add(1);
    int frames = length / static_cast<int>(sizeof(int16_t) * kChannels);
    self->observedPeriodFrames.store(frames, std::memory_order_relaxed);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    for (auto& slot : self->taps)
        if (MixTap* tap = slot.load()) tap->onMix(samples, frames, kChannels, kSampleRate);
    self->mixesFinished.fetch_add(1, std::memory_order_release);
}

void MixerSoundPlayer::onVoiceMixed(int voice, void*, int, void* player) {
    auto* self = static_cast<MixerSoundPlayer*>(player);
    int64_t input = self->voiceInputTimes[voice].exchange(0, std::memory_order_acq_rel);
    if (input == 0) return;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    self->startLatencies.push(now - std::chrono::steady_clock::duration(input));
}

}  // namespace stage

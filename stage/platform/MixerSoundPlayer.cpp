#include "stage/platform/MixerSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>

#include "stage/platform/AlsaMessages.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/platform/MixTap.h"
#include "stage/platform/PromptWakeups.h"

namespace stage {

namespace {

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void sleepUntil(int64_t monotonicDeadline) {
    const timespec deadline{static_cast<time_t>(monotonicDeadline / 1'000'000'000),
                            static_cast<long>(monotonicDeadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

// Stereo frames of an MP3 file at `sampleRate`; empty when it is not one.
std::vector<int16_t> decodeMp3(const std::string& path, int sampleRate) {
    std::vector<int16_t> stereo;
    std::string why;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(path, sampleRate, why, false);
    if (!stream) return stereo;
    constexpr size_t kBlockFrames = 16384;
    for (size_t frames = 0; !stream->isFinished();) {
        stereo.resize((frames + kBlockFrames) * 2);
        frames += stream->read(stereo.data() + frames * 2, kBlockFrames);
        stereo.resize(frames * 2);
    }
    return stereo;
}

}  // namespace

MixerSoundPlayer& MixerSoundPlayer::getDefault() {
    static MixerSoundPlayer player;
    return player;
}

MixerSoundPlayer::~MixerSoundPlayer() { close(); }

bool MixerSoundPlayer::open() {
    if (state != State::Closed) return state == State::Open;
    std::string error;
    if (hasExternalClock() && !openDummyDevice(error)) {
        logWarning("Cannot decode sounds at %d Hz (%s); sound stays off", sampleRate, error.c_str());
        state = State::Silent;
        return false;
    }
    if (!hasExternalClock() && !openDevice(error)) {
        logWarning("No audio device (%s); trying the dummy driver", error.c_str());
        if (!openDummyDevice(error)) {
            logWarning("No audio output at all (%s); sound stays off", error.c_str());
            state = State::Silent;
            return false;
        }
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logWarning("No MP3 decoder: %s", Mix_GetError());
    // The effects are mixed in the post-mix; SDL_mixer's own voices stay unused.
    Mix_AllocateChannels(0);
    if (hasExternalClock()) driverName = externalDriver;
    if (driverName == "dummy" && !offline) startPacer();
    Mix_SetPostMix(onPostMix, this);
    state = State::Open;
    return true;
}

// An override beats SDL_AUDIODRIVER from the environment, which may be what failed.
bool MixerSoundPlayer::openDummyDevice(std::string& error) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = openDevice(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

void MixerSoundPlayer::setExternalClock(const std::string& driver, int rate) {
    if (state != State::Closed) return;
    externalDriver = driver;
    sampleRate = driver.empty() ? kSampleRate : rate;
    voiceMixer = std::make_unique<VoiceMixer>(sampleRate);
    voiceMixer->setHeldVoices(heldVoices);
}

bool MixerSoundPlayer::openDevice(std::string& error) {
    AlsaMessages::sendToDebugLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return false;
    }
    // Only the period may differ from what is asked: the taps and the recorder rely on
    // the mix being exactly 48 kHz stereo S16, and SDL converts if the device is not.
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, kChannels, requestedPeriodFrames, nullptr,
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
        // Unset first: the device's own thread mixes as soon as the pacer has stopped.
        Mix_SetPostMix(nullptr, nullptr);
        stopPacer();
        stopMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Nothing mixes any more: the voices can let go of the samples.
    voiceMixer->reset();
    offeredVoice = {};
    offlineFrames = 0;
    effects.clear();
    observedPeriodFrames.store(0);
    underruns.store(0);
    driverName.clear();
    state = State::Closed;
}

bool MixerSoundPlayer::ensureOpen() { return state == State::Open || open(); }

MixerSoundPlayer::DeviceFormat MixerSoundPlayer::getDeviceFormat() const {
    if (state != State::Open) return {};
    int observed = observedPeriodFrames.load(std::memory_order_relaxed);
    // The dummy and disk drivers take each period as it is mixed; SDL's hardware
    // backends keep a second period queued while the next one is mixed.
    bool virtualDevice = driverName == "dummy" || driverName == "disk" || hasExternalClock();
    return {driverName,
            sampleRate,
            kChannels,
            observed > 0 ? observed : requestedPeriodFrames,
            virtualDevice ? 1 : 2,
            underruns.load(std::memory_order_relaxed)};
}

void MixerSoundPlayer::setEffectsVolume(float volume) { effectsVolume = std::clamp(volume, 0.0f, 1.0f); }

int MixerSoundPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    return playFilteredEffect(name, loop, pitch, pan, gain, 0);
}

int MixerSoundPlayer::playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                                         float lowPassHz) {
    if (!ensureOpen()) return -1;
    const VoiceMixer::Sample* sample = loadEffect(name);
    if (!sample) return -1;
    if (pitch != 1.0f && !pitchWarned) {
        logWarning("Pitch %.2f is not supported; playing at 1.0", static_cast<double>(pitch));
        pitchWarned = true;
    }
    float level = std::clamp(gain * effectsVolume, 0.0f, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (offeredVoice.id >= 0 && offeredSample == sample) {
        voiceMixer->adoptLive(offeredVoice);
        return std::exchange(offeredVoice, {}).id;
    }
    int64_t input = inputTicksOfNextPlay();
    int voice = voiceMixer->play(*sample, level * std::min(1.0f, 1.0f - pan), level * std::min(1.0f, 1.0f + pan), loop,
                                 input, lowPassHz);
    if (voice < 0) logWarning("Cannot play sound %s: too many sounds started at once", name.c_str());
    return voice;
}

// 0 for a sound that answers no input, or while nothing observes.
int64_t MixerSoundPlayer::inputTicksOfNextPlay() const {
    StartLatencyObserver* observer = startLatencyObserver.load(std::memory_order_relaxed);
    std::optional<StartLatencyObserver::Clock::time_point> arrival;
    if (observer) arrival = observer->getInputArrival();
    return arrival ? arrival->time_since_epoch().count() : 0;
}

void MixerSoundPlayer::stopEffect(int voice, float fadeSeconds) {
    if (state != State::Open) return;
    if (!voiceMixer->stop(voice, fadeSeconds * float(sampleRate)))
        logWarning("Cannot stop sound %d: too many sounds stopped at once", voice);
}

void MixerSoundPlayer::preloadEffect(const std::string& name) {
    if (ensureOpen()) loadEffect(name);
}

const VoiceMixer::Sample* MixerSoundPlayer::findEffect(const std::string& name) const {
    auto cached = effects.find(name);
    return cached != effects.end() ? cached->second.get() : nullptr;
}

void MixerSoundPlayer::offerLiveVoice(const VoiceMixer::Sample* sample, VoiceMixer::LiveVoice live) {
    endLiveOffer();
    offeredSample = sample;
    offeredVoice = live;
}

void MixerSoundPlayer::endLiveOffer() {
    if (offeredVoice.id < 0) return;
    voiceMixer->adoptLive(offeredVoice);
    voiceMixer->stop(std::exchange(offeredVoice, {}).id, VoiceMixer::kFadeFrames);
}

// An MP3 file at the mix's rate is decoded by libmpg123 straight to 16 bits: SDL_mixer
// decodes to float, and SDL's conversion to 16 bits rounds on x86 but truncates on arm64,
// so a key would sound a little different on a phone. Other files go through SDL_mixer,
// which decodes to the device's stereo. The voices keep one channel, the mean of both for
// a file that really is stereo.
const VoiceMixer::Sample* MixerSoundPlayer::loadEffect(const std::string& name) {
    auto cached = effects.find(name);
    if (cached != effects.end()) return cached->second.get();
    std::string path = FileLocator::getInstance().fullPathFor(name);
    if (path.empty()) {
        logWarning("Sound file not found: %s", name.c_str());
        return nullptr;
    }
    const std::vector<int16_t> stereo = decodeMp3(path, sampleRate);
    std::optional<VoiceMixer::Sample> sample =
        stereo.empty() ? loadWithMixer(path)
                       : VoiceMixer::Sample::fromStereo(stereo.data(), stereo.size() / kChannels, sampleRate);
    if (!sample) return nullptr;
    return effects.emplace(name, std::make_unique<VoiceMixer::Sample>(std::move(*sample))).first->second.get();
}

std::optional<VoiceMixer::Sample> MixerSoundPlayer::loadWithMixer(const std::string& path) const {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("Cannot decode sound file %s: %s", path.c_str(), Mix_GetError());
        return std::nullopt;
    }
    VoiceMixer::Sample sample = VoiceMixer::Sample::fromStereo(reinterpret_cast<const int16_t*>(chunk->abuf),
                                                               chunk->alen / (sizeof(int16_t) * kChannels), sampleRate);
    Mix_FreeChunk(chunk);
    return sample;
}

bool MixerSoundPlayer::playMusic(const std::string& path) {
    if (!ensureOpen()) return false;
    stopMusic();
    if (mixesOwnClock()) return playDecodedMusic(path);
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

// Decoded here as the mix goes, as a clock of the player's own cannot drive SDL_mixer's
// streaming; a file that holds no sound is refused at once.
bool MixerSoundPlayer::playDecodedMusic(const std::string& path) {
    std::string why;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(path, sampleRate, why);
    if (!stream) {
        logWarning("Cannot play music file %s: %s", path.c_str(), why.c_str());
        return false;
    }
    decodedMusic.store(stream.release());
    return true;
}

void MixerSoundPlayer::stopMusic() {
    if (Mp3Stream* decoded = decodedMusic.exchange(nullptr)) {
        waitForMixesUnderway();
        delete decoded;
    }
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

bool MixerSoundPlayer::isMusicPlaying() const {
    if (const Mp3Stream* decoded = decodedMusic.load()) return !decoded->isFinished();
    return music && Mix_PlayingMusic() != 0;
}

void MixerSoundPlayer::renderOfflineTo(double seconds) {
    if (!offline || !ensureOpen()) return;
    auto frames = static_cast<int>(std::llround(seconds * sampleRate) - offlineFrames);
    if (frames <= 0) return;
    offlineFrames += frames;
    mixBlock(offlineBlock, frames);
}

void MixerSoundPlayer::mixBlock(std::vector<int16_t>& block, int frames) {
    block.resize(static_cast<size_t>(frames) * kChannels);
    render(block.data(), frames);
}

void MixerSoundPlayer::render(int16_t* stereo, int frames) {
    mixesStarted.fetch_add(1);
    std::fill_n(stereo, static_cast<size_t>(frames) * kChannels, int16_t{0});
    if (Mp3Stream* decoded = decodedMusic.load()) decoded->read(stereo, static_cast<size_t>(frames));
    mixEffectsAndTaps(stereo, frames);
    mixesFinished.fetch_add(1, std::memory_order_release);
}

void MixerSoundPlayer::startPacer() {
    pacing.store(true);
    pacer = std::thread(&MixerSoundPlayer::pace, this);
}

void MixerSoundPlayer::stopPacer() {
    if (!pacer.joinable()) return;
    pacing.store(false);
    pacer.join();
}

// One period ahead of the clock, as a device keeps it; a period that is late is mixed
// at once, so a stall is made up instead of lost. The pacer stands in for SDL's audio
// thread: it asks for the priority SDL gives that thread and for prompt wakeups, without
// which a busy machine wakes it milliseconds after a period's deadline.
void MixerSoundPlayer::pace() {
    if (SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) != 0)
        log("The sound pacer keeps its normal priority: %s", SDL_GetError());
    askForPromptWakeups();
    const int period = requestedPeriodFrames;
    observedPeriodFrames.store(period, std::memory_order_relaxed);
    std::vector<int16_t> block;
    const int64_t start = monotonicNanoseconds();
    for (int64_t mixed = 0; pacing.load();) {
        mixBlock(block, period);
        mixed += period;
        sleepUntil(start + mixed * 1'000'000'000 / sampleRate);
    }
}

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
    waitForMixesUnderway();
}

void MixerSoundPlayer::setStartLatencyObserver(StartLatencyObserver* observer) {
    startLatencyObserver.store(observer);
    waitForMixesUnderway();
}

// A mix that began before a tap or observer was taken away may still be calling it.
void MixerSoundPlayer::waitForMixesUnderway() const {
    uint64_t started = mixesStarted.load();
    while (mixesFinished.load(std::memory_order_acquire) < started) std::this_thread::yield();
}

void MixerSoundPlayer::onPostMix(void* player, uint8_t* stream, int length) {
    auto* self = static_cast<MixerSoundPlayer*>(player);
    if (self->offline || self->pacing || self->hasExternalClock()) return;
    int frames = length / static_cast<int>(sizeof(int16_t) * kChannels);
    self->observedPeriodFrames.store(frames, std::memory_order_relaxed);
    self->mixesStarted.fetch_add(1);
    self->mixEffectsAndTaps(reinterpret_cast<int16_t*>(stream), frames);
    self->mixesFinished.fetch_add(1, std::memory_order_release);
}

void MixerSoundPlayer::mixEffectsAndTaps(int16_t* samples, int frames) {
    voiceMixer->mix(samples, frames, startLatencyObserver.load());
    for (auto& slot : taps)
        if (MixTap* tap = slot.load()) tap->onMix(samples, frames, kChannels, sampleRate);
}

}  // namespace stage

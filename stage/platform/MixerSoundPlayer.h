#pragma once
// The sound player on SDL's audio device: the default SoundPlayer of the process.
//
// The device opens on first use (or by open()) at 48 kHz, signed 16-bit stereo, with
// the shortest period the device grants. With no audio device the player falls back
// to SDL's "dummy" driver, and failing that stays silent; it never fails its caller.
// SDL's dummy driver sleeps a whole period after each mix and so falls ever further
// behind the wall clock on a busy machine; on it the player mixes on a thread of its
// own instead, period by period on an absolute clock, so the taps still receive
// exactly the time that has passed.
// SDL_mixer owns the device, decodes every file and streams the music; the effects are
// mixed by a VoiceMixer of the player's own in SDL_mixer's post-mix, on top of the
// music, so what is heard, what the taps receive and what is recorded is one limited
// mix. Every method but the audio-thread callbacks runs on the main thread.
//
// Driven by an outside clock (a JACK server's process callback, say), the player opens
// SDL's dummy device at that clock's rate only to decode, and the outside thread renders
// each period through render(), which neither locks nor allocates.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "stage/platform/Mp3Stream.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/StartLatencyObserver.h"
#include "stage/platform/VoiceMixer.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace stage {

class MixerSoundPlayer : public SoundPlayer {
public:
    // Enough voices that a glissando over all 88 keys, with earlier notes still
    // ringing, drops nothing; past that the quietest voice nobody holds yields.
    static constexpr int kVoiceCount = VoiceMixer::kVoiceCount;
    static constexpr int kMaxMixTaps = 8;
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kRequestedPeriodFrames = 256;

    struct DeviceFormat {
        std::string driver;  // SDL's name for it, "" while closed or silent
        int sampleRate = 0;
        int channels = 0;
        int periodFrames = 0;    // frames per mixing callback, as observed once mixing runs
        int queuedPeriods = 0;   // periods between the mix and the speaker
        uint64_t underruns = 0;  // periods the outside clock missed (countUnderrun())
    };

    // The player SoundPlayer::getInstance() falls back on, alive until the process
    // ends; the desktop program opens it at start-up.
    static MixerSoundPlayer& getDefault();

    MixerSoundPlayer() = default;
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    // Offline, the mix keeps the caller's clock instead of the device's, as a scripted
    // run faster than real time needs: the device stays silent, and the effects, the
    // music and the taps move on only by renderOfflineTo(). Chosen while the player is closed.
    void setOffline(bool value) { offline.store(value); }
    bool isOffline() const override { return offline.load(); }
    // SDL's device and an outside clock; not the dummy driver's pacer.
    bool losesStalledTime() const override { return !offline.load() && !pacing.load(); }
    // The period asked of the device, in frames (kRequestedPeriodFrames unless set);
    // chosen while the player is closed. The device may grant another.
    void setRequestedPeriodFrames(int frames) { requestedPeriodFrames = frames; }
    // An outside clock named `driver` renders the mix at `sampleRate` through render();
    // "" for SDL's device again. Chosen while the player is closed.
    void setExternalClock(const std::string& driver, int rate);
    bool hasExternalClock() const { return !externalDriver.empty(); }
    // The outside clock's thread: mixes the next `frames` into `stereo` and hands them to
    // the taps. Neither locks nor allocates.
    void render(int16_t* stereo, int frames);
    // Any thread: the outside clock's period, in frames.
    void setExternalPeriod(int frames) { observedPeriodFrames.store(frames, std::memory_order_relaxed); }
    // Any thread: the outside clock missed a period.
    void countUnderrun() { underruns.fetch_add(1, std::memory_order_relaxed); }
    int getSampleRate() const { return sampleRate; }
    // Offline: mixes the sound up to `seconds` on the offline clock, which starts at 0
    // with the first mix, and hands it to the taps. An earlier time mixes nothing.
    void renderOfflineTo(double seconds);

    // Opens the device now instead of on first use. False when the player can only be
    // silent (logged); a failed open is not retried until close().
    bool open();
    // Stops every sound, frees the decoded samples and releases the device.
    void close();
    bool isOpen() const { return state == State::Open; }
    DeviceFormat getDeviceFormat() const;

    // Applies to plays started afterwards.
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume; }
    // Pan runs from -1 (left) to 1 (right). Pitch is not supported: other values play
    // at 1.0 after one log line.
    int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    int playFilteredEffect(const std::string& name, bool loop, float pitch, float pan, float gain,
                           float lowPassHz) override;
    void stopEffect(int voice, float fadeSeconds) override;
    void setHeldVoices(const HeldVoices* voices) override {
        heldVoices = voices;
        voiceMixer->setHeldVoices(voices);
    }
    void preloadEffect(const std::string& name) override;

    bool playMusic(const std::string& path) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;

    void addMixTap(MixTap* tap) override;
    // On return the audio thread no longer calls the tap.
    void removeMixTap(MixTap* tap) override;

    // Asked, as each effect starts, which input it answers, and told when the first frame
    // of each that answers one is mixed (not owned; null for none). On return the audio
    // thread no longer calls the observer set before.
    void setStartLatencyObserver(StartLatencyObserver* observer);

    // Sounds the outside clock's thread starts itself, at their own frame (see
    // VoiceMixer::startLive). The main thread finds a sample decoded already (null while
    // it is not), kept until close().
    const VoiceMixer::Sample* findEffect(const std::string& name) const;
    VoiceMixer& getVoiceMixer() { return *voiceMixer; }
    // Main thread: the next playEffect() of `sample` takes `live`, which the audio thread
    // started already, instead of starting the sound again; endLiveOffer() fades it out
    // when no play took it.
    void offerLiveVoice(const VoiceMixer::Sample* sample, VoiceMixer::LiveVoice live);
    void endLiveOffer();

private:
    enum class State { Closed, Open, Silent };

    bool ensureOpen();
    bool openDevice(std::string& error);
    bool openDummyDevice(std::string& error);
    const VoiceMixer::Sample* loadEffect(const std::string& name);
    std::optional<VoiceMixer::Sample> loadWithMixer(const std::string& path) const;
    int64_t inputTicksOfNextPlay() const;
    bool playDecodedMusic(const std::string& path);
    bool mixesOwnClock() const { return offline || pacer.joinable() || hasExternalClock(); }
    void mixBlock(std::vector<int16_t>& block, int frames);
    void startPacer();
    void stopPacer();
    void pace();
    // Mixes the effects into what `samples` holds and hands the result to the taps;
    // within the counts of mixes started and finished.
    void mixEffectsAndTaps(int16_t* samples, int frames);
    // Returns once every mix that began before the call has finished.
    void waitForMixesUnderway() const;

    static void onPostMix(void* player, uint8_t* stream, int length);

    State state = State::Closed;
    std::string driverName;
    float effectsVolume = 1.0f;
    bool pitchWarned = false;
    std::unordered_map<std::string, std::unique_ptr<VoiceMixer::Sample>> effects;
    _Mix_Music* music = nullptr;  // owned
    // Offline and paced, the music is decoded as the mix reads it (owned); the pacer
    // reads it while the main thread starts and stops it. Lock-free: a stream taken away
    // is freed once no mix may still read it.
    std::atomic<Mp3Stream*> decodedMusic{nullptr};
    // Offline: the clock.
    int64_t offlineFrames = 0;
    std::vector<int16_t> offlineBlock;
    int sampleRate = kSampleRate;
    std::string externalDriver;
    std::unique_ptr<VoiceMixer> voiceMixer = std::make_unique<VoiceMixer>(kSampleRate);
    const HeldVoices* heldVoices = nullptr;
    const VoiceMixer::Sample* offeredSample = nullptr;
    VoiceMixer::LiveVoice offeredVoice;

    // Shared with the audio thread.
    std::atomic<bool> offline{false};
    int requestedPeriodFrames = kRequestedPeriodFrames;
    std::array<std::atomic<MixTap*>, kMaxMixTaps> taps{};
    std::atomic<StartLatencyObserver*> startLatencyObserver{nullptr};
    // A tap or observer that goes waits until every mix that might still see it has finished.
    std::atomic<uint64_t> mixesStarted{0};
    std::atomic<uint64_t> mixesFinished{0};
    std::atomic<int> observedPeriodFrames{0};
    std::atomic<uint64_t> underruns{0};
    // The dummy driver's pacer: its thread runs while `pacing` holds.
    std::thread pacer;
    std::atomic<bool> pacing{false};
};

}  // namespace stage

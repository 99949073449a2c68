#pragma once
// Mixes the sound player's voices: each plays one shared mono sample, gained and
// panned as it is summed in floating point with whatever the stream already holds
// (the music), and the sum passes the master limiter before it becomes 16-bit stereo
// again. The main thread starts voices through a wait-free queue; the audio thread
// owns the voices while it mixes, never locking or allocating.
//
// A voice that must yield its slot to a new sound fades out over a few milliseconds
// in a slot of its own, so taking the oldest voice never clicks.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "stage/platform/AudioRing.h"
#include "stage/platform/MasterLimiter.h"
#include "stage/platform/StartLatencyObserver.h"

namespace stage {

class VoiceMixer {
public:
    static constexpr int kVoiceCount = 128;
    // Stolen voices fading out at once; past that, the one closest to silence goes.
    static constexpr int kFadingCount = 16;
    static constexpr int kFadeFrames = 240;  // 5 ms at 48 kHz

    // One decoded sound at the mix's rate, shared by every voice that plays it.
    struct Sample {
        // Within this of silence (-78 dBFS), a tail that stays so to its end is not kept.
        static constexpr int kSilentTail = 4;

        // One channel of interleaved 16-bit stereo, the mean of both. A silent tail is
        // left out (about 3.5 MB of the key samples), and what is kept then fades out over
        // its last 10 ms at `sampleRate`, so the cut is no step.
        static Sample fromStereo(const int16_t* stereo, size_t frames, int sampleRate);

        std::vector<int16_t> frames;  // mono
    };

    explicit VoiceMixer(int sampleRate);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // Main thread. Starts `sample` (which must outlive the voice) on the voice it returns:
    // a free one, else the one started longest ago. `inputTicks` (steady-clock ticks, 0
    // for none) stamps the input the sound answers. -1 when the queue is full.
    int play(const Sample& sample, float leftGain, float rightGain, bool loop, int64_t inputTicks);
    // Main thread. Fades out the sound last started on `voice` over `fadeFrames` (1 or
    // more), then frees the voice; nothing once that sound has ended. False when the
    // queue is full.
    bool stop(int voice, int fadeFrames);
    // Main thread, while nothing mixes: silences every voice at once.
    void reset();

    // Audio thread (or the one thread that both plays and mixes). Adds the voices to
    // interleaved 16-bit stereo in place; `observer` (may be null) hears the first
    // frame of each voice whose start was stamped with an input.
    void mix(int16_t* stereo, int frames, StartLatencyObserver* observer = nullptr);

private:
    struct Start {
        const Sample* sample;
        float left, right;
        bool loop;
        int voice;
        uint32_t generation;
        int64_t inputTicks;
    };
    struct Stop {
        int voice;
        uint32_t generation;
        int fadeFrames;
    };
    struct Voice {
        const Sample* sample = nullptr;  // null while silent
        size_t position = 0;
        float left = 0, right = 0;
        bool loop = false;
        uint32_t generation = 0;
        int fadeLeft = 0;              // frames of fade-out still to play; 0 when not fading
        int fadeFrames = kFadeFrames;  // the whole fade-out's length
    };

    int pickVoice();
    void startQueued(StartLatencyObserver* observer);
    void stopQueued();
    void start(const Start& start);
    void retire(Voice& voice);
    // Makes the voice fall silent within `frames`, or sooner if it fades so already.
    static void fadeWithin(Voice& voice, int frames);
    void mixBlock(int16_t* stereo, int frames);
    // False once the voice has nothing more to play.
    bool addVoice(Voice& voice, int frames);

    AudioRing<Start> starts{1024};
    AudioRing<Stop> stops{1024};

    // Main thread: the generation of the sound last started on each voice and its
    // play order, to find the oldest.
    std::array<uint32_t, kVoiceCount> startedGeneration{};
    std::array<uint64_t, kVoiceCount> startOrder{};
    uint64_t playCount = 0;
    // Audio thread to main thread: the generation whose sound has ended on each voice.
    std::array<std::atomic<uint32_t>, kVoiceCount> endedGeneration{};

    // Audio thread.
    std::array<Voice, kVoiceCount> voices{};
    std::array<Voice, kFadingCount> fading{};
    MasterLimiter limiter;
    float left[MasterLimiter::kMaxBlockFrames];
    float right[MasterLimiter::kMaxBlockFrames];
};

}  // namespace stage

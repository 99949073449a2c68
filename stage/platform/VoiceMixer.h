#pragma once
// Mixes the sound player's voices: each plays one shared mono sample, gained, panned and
// optionally low-passed (two poles, 12 dB an octave) as it is summed in floating point with whatever the stream
// already holds (the music), and the sum passes the master limiter before it becomes
// 16-bit stereo again. The main thread starts voices through a wait-free queue; the audio
// thread owns the voices while it mixes, never locking or allocating.
//
// Every voice plays at kVoiceGain on top of the gain it is given, the same for every
// sound: the headroom that lets ten notes add up the way they do in the air before the
// limiter has anything to do.
//
// When every voice sounds, a new sound takes the quietest voice that nothing holds (the
// HeldVoices say which are held), and only when all are held the quietest of all; the
// sound it displaces fades out over a few milliseconds in a slot of its own, never
// clicking.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "stage/platform/AudioRing.h"
#include "stage/platform/HeldVoices.h"
#include "stage/platform/MasterLimiter.h"
#include "stage/platform/StartLatencyObserver.h"

namespace stage {

class VoiceMixer {
public:
    static constexpr int kVoiceCount = 128;
    // Stolen voices fading out at once; past that, the one closest to silence goes.
    static constexpr int kFadingCount = 16;
    static constexpr int kFadeFrames = 240;          // 5 ms at 48 kHz
    static constexpr float kVoiceGain = 0.3981072f;  // -8 dB

    // One decoded sound at the mix's rate, shared by every voice that plays it. It is kept
    // in blocks of kBlockFrames, each in as few bits as hold its frames exactly: 8 for a
    // block within ±127 (a note's long quiet tail, a third of the key samples' frames), 12
    // for one within ±2047 (half of them), else 16. So every frame is kept as decoded,
    // in 0.69 of the memory 16 bits would take.
    class Sample {
    public:
        // Within this of silence (-78 dBFS), a tail that stays so to its end is not kept.
        static constexpr int kSilentTail = 4;
        static constexpr size_t kBlockFrames = 1024;

        // One channel of interleaved 16-bit stereo, the mean of both. A silent tail is
        // left out (about 3.5 MB of the key samples), and what is kept then fades out over
        // its last 10 ms at `sampleRate`, so the cut is no step.
        static Sample fromStereo(const int16_t* stereo, size_t frames, int sampleRate);
        static Sample fromMono(const std::vector<int16_t>& frames);

        size_t getFrameCount() const { return frameCount; }
        int16_t getFrame(size_t position) const;
        // The memory its frames take.
        size_t getFrameBytes() const { return wide.size() * sizeof(int16_t) + narrow.size() + packed.size(); }
        // The largest magnitude within `position`'s block; 0 past the end.
        int peakAt(size_t position) const;

        // The frames from `position` to the end of its block, where they are kept in 8 or
        // 16 bits (the other pointer null); both pointers null where they are kept in 12.
        struct Span {
            const int16_t* wide = nullptr;
            const int8_t* narrow = nullptr;
            size_t frames = 0;
        };
        Span spanAt(size_t position) const;
        // `frames` frames from `position` on, all in one block, into `out`.
        void unpack(size_t position, size_t frames, int16_t* out) const;

    private:
        enum class Width : uint8_t { Bits8, Bits12, Bits16 };
        struct Block {
            size_t first;  // its first frame's index in `narrow` or `wide`, or its first byte in `packed`
            int16_t peak;
            Width width;
        };

        // The sample of `frames` frames, frame i being frameAt(i).
        template <typename FrameAt>
        static Sample build(size_t frames, FrameAt frameAt);

        size_t frameCount = 0;
        std::vector<Block> blocks;
        std::vector<int16_t> wide;
        std::vector<int8_t> narrow;
        std::vector<uint8_t> packed;  // two frames in three bytes
    };

    explicit VoiceMixer(int sampleRate);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // Main thread. Starts `sample` (which must outlive the voice) on the voice it returns:
    // a free one, else the quietest one nothing holds, else the quietest. `inputTicks`
    // (steady-clock ticks, 0 for none) stamps the input the sound answers; a `lowPassHz`
    // between 0 and half the rate dulls the sound through a two-pole low-pass (0: none).
    // -1 when the queue is full.
    int play(const Sample& sample, float leftGain, float rightGain, bool loop, int64_t inputTicks, float lowPassHz = 0);
    // Main thread. The sound last started on `voice` falls evenly in decibels, 60 dB in
    // `frames` (at least 1), then frees its voice; stopped again, it goes on at the new
    // pace from where it has got to, and an infinite `frames` holds it there. Nothing
    // once that sound has ended. False when the queue is full.
    bool stop(int voice, float frames);
    // Main thread: asked which voices are held when a new sound must take one (not
    // owned; null: none is).
    void setHeldVoices(const HeldVoices* heldVoices) { held = heldVoices; }
    // Main thread, while nothing mixes: silences every voice at once.
    void reset();

    // Voices the audio thread starts itself, between two mixes (a note read in the audio
    // callback, started at its own frame), beside and independent of those the main
    // thread plays: their ids, from kLiveVoiceBase up, never collide with play()'s.
    static constexpr int kLiveVoiceBase = kVoiceCount;
    struct LiveVoice {
        int id = -1;  // -1 for none
        uint32_t generation = 0;
    };
    // Audio thread: starts `sample` on a free live voice, else the one started longest ago,
    // low-passed as play() does.
    LiveVoice startLive(const Sample& sample, float leftGain, float rightGain, float lowPassHz = 0);
    // Audio thread: stops the live voice as stop() does; nothing once it has ended.
    void stopLive(LiveVoice voice, float frames);
    // Main thread: stop() of the live voice's id reaches that voice from now on.
    void adoptLive(LiveVoice voice);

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
        float lowPass;
    };
    struct Stop {
        int voice;
        uint32_t generation;
        float decay;
    };
    struct Voice {
        const Sample* sample = nullptr;  // null while silent
        size_t position = 0;
        float left = 0, right = 0;
        bool loop = false;
        uint32_t generation = 0;
        float lowPass = 1;                // the low-pass's share of the way to each new frame; 1 passes all
        std::array<float, 2> filtered{};  // the low-pass's two stages' output so far
        float level = 1;                  // how far a stop has brought the voice down
        float decay = 1;                  // the level's factor each frame; 1 while not stopped
        int fadeLeft = 0;                 // frames of a stolen voice's fade still to play; 0 when not fading
        int fadeFrames = kFadeFrames;
    };

    int pickVoice() const;
    // The low-pass's share of the way to each new frame for a cutoff; 1 for none.
    float lowPassShare(float lowPassHz) const;
    int pickLiveVoice() const;
    // The voice an id names: one of play()'s or a live one.
    Voice& voiceOf(int id);
    void startQueued(StartLatencyObserver* observer);
    void stopQueued();
    void start(const Start& start);
    void retire(Voice& voice);
    void mixBlock(int16_t* stereo, int frames);
    // False once the voice has nothing more to play.
    bool addVoice(Voice& voice, int frames);
    // Adds `frames` of one span, through the voice's low-pass when it has one.
    template <typename T>
    void addFrames(Voice& voice, const T* source, int frames, int offset);
    template <typename T>
    void addSpan(Voice& voice, const T* source, int frames, int offset);

    const int sampleRate;
    AudioRing<Start> starts{1024};
    AudioRing<Stop> stops{1024};

    // How loud a voice is heard now: its peak on the 16-bit scale, before the limiter.
    float loudnessOf(int voice) const;

    // Main thread: the generation of the sound last started on each voice, its play
    // order, and how loud it starts, until the audio thread has heard it.
    std::array<uint32_t, kVoiceCount> startedGeneration{};
    std::array<uint64_t, kVoiceCount> startOrder{};
    uint64_t playCount = 0;
    std::array<float, kVoiceCount> startLoudness{};
    const HeldVoices* held = nullptr;
    // Audio thread to main thread: the generation whose sound has ended on each voice,
    // and the generation heard on each with its loudness (the float's bits below).
    std::array<std::atomic<uint32_t>, kVoiceCount> endedGeneration{};
    std::array<std::atomic<uint64_t>, kVoiceCount> heard{};

    // Main thread: the generation of each live voice as adopted, for stop().
    std::array<uint32_t, kVoiceCount> adoptedLiveGeneration{};

    // Audio thread.
    std::array<Voice, kVoiceCount> voices{};
    std::array<Voice, kVoiceCount> liveVoices{};
    std::array<uint64_t, kVoiceCount> liveStartOrder{};
    uint64_t liveCount = 0;
    std::array<Voice, kFadingCount> fading{};
    MasterLimiter limiter;
    float left[MasterLimiter::kMaxBlockFrames];
    float right[MasterLimiter::kMaxBlockFrames];
    float filtered[MasterLimiter::kMaxBlockFrames];
    int16_t unpacked[MasterLimiter::kMaxBlockFrames];
};

}  // namespace stage

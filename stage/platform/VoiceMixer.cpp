/*
 * Mixes short sounds into a stereo buffer that already holds the rest of the sound, then limits
 * the sum. Samples are kept in mono blocks, each stored as narrowly as its loudest frame allows.
 * play() and stop() choose voices and queue requests; mix() takes the queues, adds the voices
 * block by block and reports back through atomics which sounds ended and how loud the others are.
 * Live voices skip the queues: they are changed directly, so those calls must not overlap mix().
 * Each voice counts its sounds in a generation, so a late stop or report never touches a newer
 * sound.
 */
#include "stage/platform/VoiceMixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>

namespace stage {
namespace {

// A stopped voice ends this far down (60 dB), where nothing of it is heard any more.
constexpr float kSilentLevel = 0.001f;

// Adds as int, since two loud frames overflow 16 bits: 30000 and 20000 give 25000.
int16_t monoOf(const int16_t* stereo, size_t frame) {
    return static_cast<int16_t>((int{stereo[2 * frame]} + int{stereo[2 * frame + 1]}) / 2);
}

// Sums one stretch of a mono sample into the planar mix at a fixed gain per side.
template <typename T>
void addConstant(const T* __restrict source, int frames, float leftGain, float rightGain, float* __restrict left,
                 float* __restrict right) {
    for (int i = 0; i < frames; ++i) {
        float x = source[i];
        left[i] += x * leftGain;
        right[i] += x * rightGain;
    }
}

// The same with the gain falling by `step` a frame from `scale`.
template <typename T>
void addFading(const T* source, int frames, float leftGain, float rightGain, float scale, float step, float* left,
               float* right) {
    for (int i = 0; i < frames; ++i, scale -= step) {
        float x = source[i] * scale;
        left[i] += x * leftGain;
        right[i] += x * rightGain;
    }
}

// The same with the gain multiplied by `decay` each frame from `level`; returns the level reached.
template <typename T>
float addDecaying(const T* source, int frames, float leftGain, float rightGain, float level, float decay, float* left,
                  float* right) {
    for (int i = 0; i < frames; ++i, level *= decay) {
        float x = source[i] * level;
        left[i] += x * leftGain;
        right[i] += x * rightGain;
    }
    return level;
}

// Two poles in a row, 12 dB an octave: each frame each stage's output keeps `1 - share`
// of itself and takes `share` of its input. Two frames at a time, the second written from
// the output two frames back, so each stage's dependency chain is one step per two frames.
template <typename T>
void lowPass(const T* source, int frames, float share, std::array<float, 2>& state, float* out) {
    // Unrolls first' = keep * first + share * x twice, which gives keep² * first + share * keep *
    // x0 + share * x1. The factors depend on the share alone, so they are worked out once.
    const float keep = 1 - share, keepTwice = keep * keep, shareKept = share * keep;
    float first = state[0], second = state[1];
    int i = 0;
    for (; i + 1 < frames; i += 2) {
        const float x0 = source[i], x1 = source[i + 1];
        // The in-between output is still needed, as the second stage's input and for the
        // odd-numbered result, but no later step of this stage waits for it.
        const float first0 = keep * first + share * x0;
        first = keepTwice * first + (shareKept * x0 + share * x1);
        const float second0 = keep * second + share * first0;
        second = keepTwice * second + (shareKept * first0 + share * first);
        out[i] = second0;
        out[i + 1] = second;
    }
    // At most one frame is left, when the count is odd; it takes the plain single step.
    for (; i < frames; ++i) {
        first = keep * first + share * float(source[i]);
        second = keep * second + share * first;
        out[i] = second;
    }
    // A tail falling on through silence would go denormal, which costs on every frame.
    state = {std::fabs(first) < 1e-9f ? 0.0f : first, std::fabs(second) < 1e-9f ? 0.0f : second};
}

// Limits for a block's peak, which is an absolute value. A block reaching -128 therefore goes to
// 12 bits, though eight could hold it.
constexpr int kMost8Bits = std::numeric_limits<int8_t>::max();
constexpr int kMost12Bits = 2047;

// Two 12-bit frames in three bytes: the first in the first byte and the low half of the
// second, the next in the high half of the second and the third.
size_t packedBytesOf(size_t frames) { return (frames + 1) / 2 * 3; }

// Keeps the low 12 bits of the two's complement value, which must lie in -2048..2047. The middle
// byte is shared with the other frame of the pair, so its other half is masked and kept.
void pack12(uint8_t* bytes, size_t frame, int16_t value) {
    const auto bits = static_cast<unsigned>(value) & 0xfffu;
    uint8_t* pair = bytes + frame / 2 * 3;
    if (frame % 2 == 0) {
        pair[0] = static_cast<uint8_t>(bits);
        pair[1] = static_cast<uint8_t>((pair[1] & 0xf0u) | bits >> 8);
    } else {
        pair[1] = static_cast<uint8_t>((pair[1] & 0x0fu) | (bits & 0x0fu) << 4);
        pair[2] = static_cast<uint8_t>(bits >> 4);
    }
}

// Extends the sign from bit 11: 0xfff becomes 0x7ff, less 0x800 is -1, while 0x005 becomes 0x805,
// less 0x800 is 5.
int16_t fromBits12(unsigned bits) { return static_cast<int16_t>(static_cast<int>(bits ^ 0x800u) - 0x800); }

int16_t unpack12(const uint8_t* bytes, size_t frame) {
    const uint8_t* pair = bytes + frame / 2 * 3;
    return fromBits12(frame % 2 == 0 ? pair[0] | (pair[1] & 0x0fu) << 8 : (pair[1] >> 4u) | unsigned{pair[2]} << 4);
}

size_t at(int voice) { return static_cast<size_t>(voice); }

// The level's factor each frame that makes it fall 60 dB in `frames` (at least 1).
float decayOver(float frames) { return static_cast<float>(std::pow(10.0, -3.0 / std::max(double{frames}, 1.0))); }

// Rounds, then clamps to a range even on both sides, so -32768 is never written.
int16_t toSample(float value) { return static_cast<int16_t>(std::clamp(std::lrintf(value), -32767L, 32767L)); }

// Generation in the high half, loudness bits in the low half. One atomic store carries both, so a
// reader cannot pair one sound's loudness with another's generation.
uint64_t heardAs(uint32_t generation, float loudness) {
    return uint64_t{generation} << 32 | std::bit_cast<uint32_t>(loudness);
}

}  // namespace

// Drops the quiet tail and, only if something was dropped, fades the last hundredth of a second so
// the cut does not click. At 44100 Hz that is 441 frames, scaled from 441/442 down to 1/442. A
// sample that is quiet throughout ends up with no frames.
VoiceMixer::Sample VoiceMixer::Sample::fromStereo(const int16_t* stereo, size_t frames, int sampleRate) {
    size_t kept = frames;
    while (kept > 0 && std::abs(monoOf(stereo, kept - 1)) <= kSilentTail) --kept;
    const size_t fade = kept < frames ? std::min(kept, static_cast<size_t>(sampleRate / 100)) : 0;
    return build(kept, [&](size_t i) {
        const int16_t value = monoOf(stereo, i);
        if (i + fade < kept) return value;
        const size_t fromFadeStart = i + fade - kept;
        return static_cast<int16_t>(
            std::lround(value * static_cast<double>(fade - fromFadeStart) / static_cast<double>(fade + 1)));
    });
}

VoiceMixer::Sample VoiceMixer::Sample::fromMono(const std::vector<int16_t>& frames) {
    return build(frames.size(), [&](size_t i) { return frames[i]; });
}

// Goes over the frames twice: first to choose each block's width and place, then to fill the three
// arrays at their final size. `frameAt` is therefore asked more than once for a frame and must
// give the same answer each time.
template <typename FrameAt>
VoiceMixer::Sample VoiceMixer::Sample::build(size_t frames, FrameAt frameAt) {
    Sample sample;
    sample.frameCount = frames;
    size_t wideFrames = 0, narrowFrames = 0, packedBytes = 0;
    for (size_t first = 0; first < frames; first += kBlockFrames) {
        const size_t count = std::min(frames - first, kBlockFrames);
        int peak = 0;
        for (size_t i = first; i < first + count; ++i)
            peak = std::max(peak, std::min(std::abs(int{frameAt(i)}), 32767));
        // A peak of 127 takes 8 bits, 128 to 2047 takes 12, and 2048 or more takes 16.
        const Width width = peak <= kMost8Bits ? Width::Bits8 : peak <= kMost12Bits ? Width::Bits12 : Width::Bits16;
        size_t& kept = width == Width::Bits8 ? narrowFrames : width == Width::Bits12 ? packedBytes : wideFrames;
        // `kept` is where the block starts in its own array: a frame index for the wide and narrow
        // ones, a byte offset for the packed one.
        sample.blocks.push_back({kept, static_cast<int16_t>(peak), width});
        kept += width == Width::Bits12 ? packedBytesOf(count) : count;
    }
    sample.wide.resize(wideFrames);
    sample.narrow.resize(narrowFrames);
    sample.packed.resize(packedBytes);
    for (size_t first = 0; first < frames; first += kBlockFrames) {
        const Block& block = sample.blocks[first / kBlockFrames];
        for (size_t i = first; i < std::min(frames, first + kBlockFrames); ++i) {
            if (block.width == Width::Bits8) {
                sample.narrow[block.first + i - first] = static_cast<int8_t>(frameAt(i));
            } else if (block.width == Width::Bits12) {
                pack12(sample.packed.data() + block.first, i - first, frameAt(i));
            } else {
                sample.wide[block.first + i - first] = frameAt(i);
            }
        }
    }
    return sample;
}

// Reads one frame whatever its block's width; past the end it gives silence.
int16_t VoiceMixer::Sample::getFrame(size_t position) const {
    const Span span = spanAt(position);
    if (span.frames == 0) return 0;
    if (span.narrow) return int16_t{*span.narrow};
    if (span.wide) return *span.wide;
    int16_t frame = 0;
    unpack(position, 1, &frame);
    return frame;
}

int VoiceMixer::Sample::peakAt(size_t position) const {
    return position / kBlockFrames < blocks.size() ? blocks[position / kBlockFrames].peak : 0;
}

// The frames from `position` to the end of its block, since the next block may have another width.
// With blocks of 64 frames, position 70 of a 100-frame sample gives min(64, 36) - 6 = 30 frames.
// Both pointers null with frames left means a packed block, which the caller must unpack; no
// frames means past the end.
VoiceMixer::Sample::Span VoiceMixer::Sample::spanAt(size_t position) const {
    if (position >= frameCount) return {};
    const Block& block = blocks[position / kBlockFrames];
    const size_t offset = position % kBlockFrames;
    const size_t frames = std::min(kBlockFrames, frameCount - (position - offset)) - offset;
    if (block.width == Width::Bits8) return {nullptr, narrow.data() + block.first + offset, frames};
    if (block.width == Width::Bits16) return {wide.data() + block.first + offset, nullptr, frames};
    return {nullptr, nullptr, frames};
}

// The stretch must lie within one packed block, as a span from spanAt() does. From offset 3, four
// frames are read as frame 3 alone, the pair 4 and 5, then frame 6 alone.
void VoiceMixer::Sample::unpack(size_t position, size_t frames, int16_t* out) const {
    const uint8_t* bytes = packed.data() + blocks[position / kBlockFrames].first;
    const size_t offset = position % kBlockFrames;
    size_t i = 0;
    if (offset % 2 == 1 && frames > 0) out[i++] = unpack12(bytes, offset);
    // Whole pairs, three bytes at a time, with no test of which half a frame is in.
    for (const uint8_t* pair = bytes + (offset + i) / 2 * 3; i + 1 < frames; i += 2, pair += 3) {
        out[i] = fromBits12(pair[0] | (pair[1] & 0x0fu) << 8);
        out[i + 1] = fromBits12((pair[1] >> 4u) | unsigned{pair[2]} << 4);
    }
    if (i < frames) out[i] = unpack12(bytes, offset + i);
}

VoiceMixer::VoiceMixer(int rate) : sampleRate(rate), limiter(rate) {}

// Keeps a pointer to the sample, which must outlive the sound. Returns -1 when the queue is full.
int VoiceMixer::play(const Sample& sample, float leftGain, float rightGain, bool loop, int64_t inputTicks,
                     float lowPassHz) {
    const int voice = pickVoice();
    const uint32_t generation = startedGeneration[at(voice)] + 1;
    const float share = lowPassShare(lowPassHz);
    const float leftVoice = leftGain * kVoiceGain, rightVoice = rightGain * kVoiceGain;
    if (!starts.push({&sample, leftVoice, rightVoice, loop, voice, generation, inputTicks, share})) return -1;
    // Recorded only once the start is queued: a failed play leaves the voice's present sound its
    // generation, so that sound can still be stopped.
    startedGeneration[at(voice)] = generation;
    startOrder[at(voice)] = ++playCount;
    // Stands in for the loudness until the mix first reports on this sound.
    startLoudness[at(voice)] = float(sample.peakAt(0)) * std::max(leftVoice, rightVoice);
    return voice;
}

// False only when the queue is full; an id outside both ranges has nothing to stop and counts as
// done. The level's factor is a fixed ratio per frame: over 3 frames it is 0.1, taking the level
// through 0.1 and 0.01 to 0.001. Infinite `frames` gives a factor of 1, which holds the level
// where it is.
bool VoiceMixer::stop(int voice, float frames) {
    if (voice >= kLiveVoiceBase && voice < kLiveVoiceBase + kVoiceCount)
        return stops.push({voice, adoptedLiveGeneration[at(voice - kLiveVoiceBase)], decayOver(frames)});
    if (voice < 0 || voice >= kVoiceCount) return true;
    return stops.push({voice, startedGeneration[at(voice)], decayOver(frames)});
}

// The share of new input each filter stage takes: about 0.123 for 1000 Hz at 48000. A cutoff of
// zero or less, or from half the sample rate up, gives 1, which addFrames() takes as no filter.
float VoiceMixer::lowPassShare(float lowPassHz) const {
    if (lowPassHz <= 0 || lowPassHz >= 0.5f * float(sampleRate)) return 1.0f;
    return static_cast<float>(1 - std::exp(-2 * std::numbers::pi * double{lowPassHz} / sampleRate));
}

VoiceMixer::LiveVoice VoiceMixer::startLive(const Sample& sample, float leftGain, float rightGain, float lowPassHz) {
    const int index = pickLiveVoice();
    Voice& voice = liveVoices[at(index)];
    if (voice.sample) retire(voice);
    // Read before the voice is cleared, so the count goes on from the sound that held the voice
    // before.
    const uint32_t generation = voice.generation + 1;
    voice = {};
    voice.sample = &sample;
    voice.left = leftGain * kVoiceGain;
    voice.right = rightGain * kVoiceGain;
    voice.generation = generation;
    voice.lowPass = lowPassShare(lowPassHz);
    liveStartOrder[at(index)] = ++liveCount;
    return {kLiveVoiceBase + index, generation};
}

// Does nothing once the sound has ended or its voice has gone to a newer one, as the generation
// then differs.
void VoiceMixer::stopLive(LiveVoice live, float frames) {
    if (live.id < kLiveVoiceBase || live.id >= kLiveVoiceBase + kVoiceCount) return;
    Voice& voice = liveVoices[at(live.id - kLiveVoiceBase)];
    if (voice.sample && voice.generation == live.generation) voice.decay = decayOver(frames);
}

// Tells stop() which sound a live id now means. Until a live sound is adopted, a stop() by its id
// carries the generation adopted before it and leaves the new sound alone.
void VoiceMixer::adoptLive(LiveVoice live) {
    if (live.id >= kLiveVoiceBase && live.id < kLiveVoiceBase + kVoiceCount)
        adoptedLiveGeneration[at(live.id - kLiveVoiceBase)] = live.generation;
}

// The first silent voice, otherwise the one started longest ago; loudness and holding play no part
// here.
int VoiceMixer::pickLiveVoice() const {
    for (int index = 0; index < kVoiceCount; ++index)
        if (!liveVoices[at(index)].sample) return index;
    return static_cast<int>(std::min_element(liveStartOrder.begin(), liveStartOrder.end()) - liveStartOrder.begin());
}

VoiceMixer::Voice& VoiceMixer::voiceOf(int id) {
    return id >= kLiveVoiceBase ? liveVoices[at(id - kLiveVoiceBase)] : voices[at(id)];
}

// The mix's last report counts only if it is about the sound started last on this voice; before
// that the estimate made by play() is used.
float VoiceMixer::loudnessOf(int voice) const {
    const uint64_t latest = heard[at(voice)].load(std::memory_order_relaxed);
    if (static_cast<uint32_t>(latest >> 32) != startedGeneration[at(voice)]) return startLoudness[at(voice)];
    return std::bit_cast<float>(static_cast<uint32_t>(latest));
}

int VoiceMixer::pickVoice() const {
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (endedGeneration[at(voice)].load(std::memory_order_acquire) == startedGeneration[at(voice)]) return voice;
    // Of two as loud, the older.
    auto quieter = [this](int a, int b) {
        const float loudnessA = loudnessOf(a), loudnessB = loudnessOf(b);
        return loudnessA < loudnessB || (loudnessA == loudnessB && startOrder[at(a)] < startOrder[at(b)]);
    };
    // Takes the quietest voice not held, and the quietest of all only when every one is held. With
    // loudness 10 (held), 50 and 30, the third is taken; were all held, the first would be.
    int quietest = 0, quietestReleased = -1;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        if (quieter(voice, quietest)) quietest = voice;
        if (held && held->isVoiceHeld(voice)) continue;
        if (quietestReleased < 0 || quieter(voice, quietestReleased)) quietestReleased = voice;
    }
    return quietestReleased >= 0 ? quietestReleased : quietest;
}

// Drops queued requests and silences everything at once, without a fade. It writes state that both
// play() and mix() use, so neither may run meanwhile.
void VoiceMixer::reset() {
    Start ignored{};
    while (starts.pop(ignored)) {}
    Stop dropped{};
    while (stops.pop(dropped)) {}
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        voices[at(voice)] = {};
        // Marks the voice free, even when its start was still in the queue and is now dropped.
        endedGeneration[at(voice)].store(startedGeneration[at(voice)]);
    }
    // Kept apart, so a live voice adopted before is not stopped in a later one's place.
    for (Voice& voice : liveVoices) voice.sample = nullptr;
    fading.fill({});
    limiter.reset();
}

// Adds to what `stereo` already holds, in pieces no longer than the limiter takes.
void VoiceMixer::mix(int16_t* stereo, int frames, StartLatencyObserver* observer) {
    // Starts first: a stop always follows the start of the sound it ends.
    startQueued(observer);
    stopQueued();
    for (int done = 0; done < frames; done += MasterLimiter::kMaxBlockFrames)
        mixBlock(stereo + 2 * done, std::min(frames - done, MasterLimiter::kMaxBlockFrames));
}

void VoiceMixer::startQueued(StartLatencyObserver* observer) {
    using Clock = StartLatencyObserver::Clock;
    std::optional<Clock::time_point> now;
    Start next{};
    while (starts.pop(next)) {
        start(next);
        if (next.inputTicks == 0 || !observer) continue;
        // The clock is read at most once a mix, and only when a sound answers an input; all such
        // sounds starting in this mix share the time.
        if (!now) now = Clock::now();
        observer->onFirstFrameMixed(Clock::time_point(Clock::duration(next.inputTicks)), *now);
    }
}

void VoiceMixer::stopQueued() {
    Stop next{};
    while (stops.pop(next)) {
        Voice& voice = voiceOf(next.voice);
        // Not a sound that has ended or yielded its voice since.
        if (voice.sample && voice.generation == next.generation) voice.decay = next.decay;
    }
}

void VoiceMixer::start(const Start& next) {
    Voice& voice = voices[at(next.voice)];
    // The sound still playing here moves to a fading slot, so taking its voice does not click.
    if (voice.sample) retire(voice);
    voice = {};
    voice.sample = next.sample;
    voice.left = next.left;
    voice.right = next.right;
    voice.loop = next.loop;
    voice.generation = next.generation;
    voice.lowPass = next.lowPass;
}

// Goes on down from the level the voice plays at now, so it never jumps.
void VoiceMixer::retire(Voice& voice) {
    // A free slot counts as 0 and is chosen first; otherwise the fade nearest its end gives way.
    auto slot = std::min_element(fading.begin(), fading.end(), [](const Voice& a, const Voice& b) {
        return (a.sample ? a.fadeLeft : 0) < (b.sample ? b.fadeLeft : 0);
    });
    *slot = voice;
    // The fade ramp ignores `level`, so the level is folded into the gains: a voice decayed to 0.5
    // fades from half its gain.
    slot->left *= voice.level;
    slot->right *= voice.level;
    slot->level = slot->decay = 1;
    slot->fadeLeft = slot->fadeFrames = kFadeFrames;
}

void VoiceMixer::mixBlock(int16_t* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        right[i] = stereo[2 * i + 1];
    }
    for (int index = 0; index < kVoiceCount; ++index) {
        Voice& voice = voices[at(index)];
        if (!voice.sample) continue;
        if (!addVoice(voice, frames)) {
            voice.sample = nullptr;
            // Stores the generation that ended, not a plain flag: if play() has already queued a
            // newer sound here, the two counts still differ and the voice does not look free.
            endedGeneration[at(index)].store(voice.generation, std::memory_order_release);
            continue;
        }
        const float loudness = float(voice.sample->peakAt(voice.position)) * std::max(voice.left, voice.right);
        heard[at(index)].store(heardAs(voice.generation, loudness * voice.level), std::memory_order_relaxed);
    }
    for (Voice& voice : liveVoices)
        if (voice.sample && !addVoice(voice, frames)) voice.sample = nullptr;
    for (Voice& voice : fading)
        if (voice.sample && !addVoice(voice, frames)) voice.sample = nullptr;
    // Runs once on the sum of all voices and the incoming sound, before the rounding to 16 bits.
    limiter.process(left, right, frames);
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] = toSample(left[i]);
        stereo[2 * i + 1] = toSample(right[i]);
    }
}

// Adds up to `frames` frames and tells whether the voice still sounds. A false answer makes the
// caller free it.
bool VoiceMixer::addVoice(Voice& voice, int frames) {
    const size_t length = voice.sample->getFrameCount();
    for (int done = 0; done < frames;) {
        if (voice.position >= length) {
            // An empty looped sample must end here, or the loop would never advance.
            if (!voice.loop || length == 0) return false;
            voice.position = 0;
        }
        const Sample::Span span = voice.sample->spanAt(voice.position);
        int n = static_cast<int>(std::min(static_cast<size_t>(frames - done), span.frames));
        // Stops exactly where the fade reaches its end, so its scale never goes below zero.
        if (voice.fadeLeft > 0) n = std::min(n, voice.fadeLeft);
        if (span.narrow) {
            addFrames(voice, span.narrow, n, done);
        } else if (span.wide) {
            addFrames(voice, span.wide, n, done);
        } else {
            voice.sample->unpack(voice.position, static_cast<size_t>(n), unpacked);
            addFrames(voice, unpacked, n, done);
        }
        voice.position += static_cast<size_t>(n);
        done += n;
        if (voice.fadeLeft > 0 && (voice.fadeLeft -= n) == 0) return false;
        // Tested after each stretch rather than each frame, so a voice may run slightly below the
        // silent level first.
        if (voice.level < kSilentLevel) return false;
    }
    // A sound that ends exactly with this block is reported now, not a block later.
    return voice.loop || voice.position < length;
}

// The filter's state stays in the voice, so stretches join without a step, also after retire() has
// copied the voice.
template <typename T>
void VoiceMixer::addFrames(Voice& voice, const T* source, int frames, int offset) {
    if (voice.lowPass < 1) {
        lowPass(source, frames, voice.lowPass, voice.filtered, filtered);
        addSpan(voice, filtered, frames, offset);
    } else {
        addSpan(voice, source, frames, offset);
    }
}

// A fade comes before a decay. Its scale is worked out anew from `fadeLeft` for each stretch: with
// 4 fade frames it runs 1, 0.75, 0.5, 0.25, however the stretches are cut. The last case also
// serves a stopped voice held at its level by a factor of 1.
template <typename T>
void VoiceMixer::addSpan(Voice& voice, const T* source, int frames, int offset) {
    float* l = left + offset;
    float* r = right + offset;
    if (voice.fadeLeft > 0) {
        const float step = 1.0f / float(voice.fadeFrames);
        addFading(source, frames, voice.left, voice.right, float(voice.fadeLeft) * step, step, l, r);
    } else if (voice.decay < 1) {
        voice.level = addDecaying(source, frames, voice.left, voice.right, voice.level, voice.decay, l, r);
    } else {
        addConstant(source, frames, voice.left * voice.level, voice.right * voice.level, l, r);
    }
}

}  // namespace stage

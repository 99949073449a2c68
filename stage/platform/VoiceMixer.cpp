#include "stage/platform/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace stage {
namespace {

int16_t monoOf(const int16_t* stereo, size_t frame) {
    return static_cast<int16_t>((int{stereo[2 * frame]} + int{stereo[2 * frame + 1]}) / 2);
}

// Sums one stretch of a mono sample into the planar mix at a fixed gain per side.
void addSpan(const int16_t* __restrict source, int frames, float leftGain, float rightGain, float* __restrict left,
             float* __restrict right) {
    for (int i = 0; i < frames; ++i) {
        float x = source[i];
        left[i] += x * leftGain;
        right[i] += x * rightGain;
    }
}

// The same with the gain falling by `step` a frame from `scale`.
void addFadingSpan(const int16_t* source, int frames, float leftGain, float rightGain, float scale, float step,
                   float* left, float* right) {
    for (int i = 0; i < frames; ++i, scale -= step) {
        float x = source[i] * scale;
        left[i] += x * leftGain;
        right[i] += x * rightGain;
    }
}

int16_t toSample(float value) { return static_cast<int16_t>(std::clamp(std::lrintf(value), -32767L, 32767L)); }

}  // namespace

VoiceMixer::Sample VoiceMixer::Sample::fromStereo(const int16_t* stereo, size_t frames, int sampleRate) {
    size_t kept = frames;
    while (kept > 0 && std::abs(monoOf(stereo, kept - 1)) <= kSilentTail) --kept;
    Sample sample;
    sample.frames.resize(kept);
    for (size_t i = 0; i < kept; ++i) sample.frames[i] = monoOf(stereo, i);
    if (kept == frames) return sample;
    const size_t fade = std::min(kept, static_cast<size_t>(sampleRate / 100));
    for (size_t i = 0; i < fade; ++i) {
        int16_t& value = sample.frames[kept - fade + i];
        value =
            static_cast<int16_t>(std::lround(value * static_cast<double>(fade - i) / static_cast<double>(fade + 1)));
    }
    return sample;
}

VoiceMixer::VoiceMixer(int sampleRate) : limiter(sampleRate) {}

int VoiceMixer::play(const Sample& sample, float leftGain, float rightGain, bool loop, int64_t inputTicks) {
    int voice = pickVoice();
    uint32_t generation = startedGeneration[voice] + 1;
    if (!starts.push({&sample, leftGain, rightGain, loop, voice, generation, inputTicks})) return -1;
    startedGeneration[voice] = generation;
    startOrder[voice] = ++playCount;
    return voice;
}

bool VoiceMixer::stop(int voice, int fadeFrames) {
    if (voice < 0 || voice >= kVoiceCount) return true;
    return stops.push({voice, startedGeneration[voice], std::max(fadeFrames, 1)});
}

int VoiceMixer::pickVoice() {
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (endedGeneration[voice].load(std::memory_order_acquire) == startedGeneration[voice]) return voice;
    return static_cast<int>(std::min_element(startOrder.begin(), startOrder.end()) - startOrder.begin());
}

void VoiceMixer::reset() {
    Start ignored{};
    while (starts.pop(ignored)) {}
    Stop dropped{};
    while (stops.pop(dropped)) {}
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        voices[voice] = {};
        endedGeneration[voice].store(startedGeneration[voice]);
    }
    fading.fill({});
    limiter.reset();
}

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
        if (!now) now = Clock::now();
        observer->onFirstFrameMixed(Clock::time_point(Clock::duration(next.inputTicks)), *now);
    }
}

void VoiceMixer::stopQueued() {
    Stop next{};
    while (stops.pop(next)) {
        Voice& voice = voices[next.voice];
        // Not a sound that has ended or yielded its voice since.
        if (voice.sample && voice.generation == next.generation) fadeWithin(voice, next.fadeFrames);
    }
}

void VoiceMixer::start(const Start& next) {
    Voice& voice = voices[next.voice];
    if (voice.sample) retire(voice);
    voice = {next.sample, 0, next.left, next.right, next.loop, next.generation, 0, kFadeFrames};
}

void VoiceMixer::retire(Voice& voice) {
    auto slot = std::min_element(fading.begin(), fading.end(), [](const Voice& a, const Voice& b) {
        return (a.sample ? a.fadeLeft : 0) < (b.sample ? b.fadeLeft : 0);
    });
    *slot = voice;
    fadeWithin(*slot, kFadeFrames);
}

// Goes on from the level the voice plays at now, so a fade made shorter never jumps.
void VoiceMixer::fadeWithin(Voice& voice, int frames) {
    if (voice.fadeLeft == 0) {
        voice.fadeLeft = voice.fadeFrames = frames;
    } else if (voice.fadeLeft > frames) {
        voice.fadeFrames = static_cast<int>(int64_t(frames) * voice.fadeFrames / voice.fadeLeft);
        voice.fadeLeft = frames;
    }
}

void VoiceMixer::mixBlock(int16_t* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        right[i] = stereo[2 * i + 1];
    }
    for (int index = 0; index < kVoiceCount; ++index) {
        Voice& voice = voices[index];
        if (voice.sample && !addVoice(voice, frames)) {
            voice.sample = nullptr;
            endedGeneration[index].store(voice.generation, std::memory_order_release);
        }
    }
    for (Voice& voice : fading)
        if (voice.sample && !addVoice(voice, frames)) voice.sample = nullptr;
    limiter.process(left, right, frames);
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] = toSample(left[i]);
        stereo[2 * i + 1] = toSample(right[i]);
    }
}

bool VoiceMixer::addVoice(Voice& voice, int frames) {
    const int16_t* data = voice.sample->frames.data();
    const size_t length = voice.sample->frames.size();
    const float step = 1.0f / float(voice.fadeFrames);
    for (int done = 0; done < frames;) {
        if (voice.position >= length) {
            if (!voice.loop || length == 0) return false;
            voice.position = 0;
        }
        int n = static_cast<int>(std::min<size_t>(frames - done, length - voice.position));
        const int16_t* source = data + voice.position;
        if (voice.fadeLeft > 0) {
            n = std::min(n, voice.fadeLeft);
            addFadingSpan(source, n, voice.left, voice.right, voice.fadeLeft * step, step, left + done, right + done);
            voice.fadeLeft -= n;
            if (voice.fadeLeft == 0) return false;
        } else {
            addSpan(source, n, voice.left, voice.right, left + done, right + done);
        }
        voice.position += static_cast<size_t>(n);
        done += n;
    }
    return voice.loop || voice.position < length;
}

}  // namespace stage

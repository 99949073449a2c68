#pragma once
// Listens to the real mix: the loudest sample seen on each side and how many frames
// carried sound, so a test can wait for a sound to reach the mix and then judge it.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "stage/platform/MixTap.h"

class LevelTap : public stage::MixTap {
public:
    void onMix(const int16_t* samples, int frames, int channels, int) override {
        std::lock_guard lock(mutex);
        for (int i = 0; i < frames; ++i) {
            int left = std::abs(int{samples[i * channels]});
            int right = std::abs(int{samples[i * channels + channels - 1]});
            peakLeft = std::max(peakLeft, left);
            peakRight = std::max(peakRight, right);
            if (left || right) ++soundingFrames;
        }
        totalFrames += frames;
        changed.notify_all();
    }

    // True once `frames` frames with sound have been mixed; false if the mix does not
    // get there within a generous bound (a hung audio thread must not hang the test).
    bool waitForSound(long frames) {
        return waitUntil([&] { return soundingFrames >= frames; });
    }
    bool waitForFrames(long frames) {
        return waitUntil([&] { return totalFrames >= frames; });
    }

    int getPeakLeft() const {
        std::lock_guard lock(mutex);
        return peakLeft;
    }
    int getPeakRight() const {
        std::lock_guard lock(mutex);
        return peakRight;
    }

private:
    template <typename Condition>
    bool waitUntil(Condition condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), condition);
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    int peakLeft = 0;
    int peakRight = 0;
    long soundingFrames = 0;
    long totalFrames = 0;
};

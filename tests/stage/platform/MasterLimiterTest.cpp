#include "stage/platform/MasterLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using stage::MasterLimiter;

namespace {

constexpr int kRate = 48000;

// Runs `signal` through in blocks as the mixer does, both sides alike; returns the left
// side and, after each block, the gain.
std::vector<float> limit(MasterLimiter& limiter, std::vector<float> signal, std::vector<float>* gains = nullptr) {
    std::vector<float> right = signal;
    for (size_t done = 0; done < signal.size(); done += 256) {
        const int n = static_cast<int>(std::min<size_t>(256, signal.size() - done));
        limiter.process(signal.data() + done, right.data() + done, n);
        if (gains) gains->push_back(limiter.getGain());
    }
    return signal;
}

// A square wave of `level` for `seconds`, 100 Hz.
std::vector<float> square(float level, double seconds) {
    std::vector<float> wave(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i / 240) % 2 ? level : -level;
    return wave;
}

TEST(MasterLimiterTest, BelowTheKneeEverythingPassesAsItIs) {
    MasterLimiter limiter(kRate);
    const std::vector<float> quiet = square(MasterLimiter::kKnee, 1.0);
    EXPECT_EQ(limit(limiter, quiet), quiet);
}

TEST(MasterLimiterTest, NothingLeavesAboveTheCeilingHoweverLoud) {
    for (float level : {30000.0f, 45000.0f, 400000.0f}) {
        MasterLimiter limiter(kRate);
        const std::vector<float> out = limit(limiter, square(level, 2.0));
        const float loudest = std::fabs(
            *std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_LE(loudest, MasterLimiter::kCeiling) << level;
        EXPECT_GT(loudest, MasterLimiter::kKnee) << level;
    }
}

// An overload of a few milliseconds, as a chord's attack, is forgotten within 150 ms; one
// that went on for a second lets the gain back slowly, so a steady loud passage does not pump.
TEST(MasterLimiterTest, TheGainComesBackSoonAfterAShortOverloadAndSlowlyAfterALongOne) {
    struct Case {
        double overloadSeconds;
        bool backWithinHalfADecibelAfter150ms;
    };
    for (const Case c : {Case{0.005, true}, Case{1.0, false}}) {
        SCOPED_TRACE(c.overloadSeconds);
        MasterLimiter limiter(kRate);
        std::vector<float> signal = square(2 * MasterLimiter::kLimit, c.overloadSeconds);
        const size_t end = signal.size();
        const std::vector<float> after = square(1000, 0.15);
        signal.insert(signal.end(), after.begin(), after.end());
        std::vector<float> gains;
        limit(limiter, signal, &gains);
        EXPECT_LT(gains[end / 256], 0.6f) << "limited";
        EXPECT_EQ(gains.back() > std::pow(10.0f, -0.5f / 20), c.backWithinHalfADecibelAfter150ms) << gains.back();
    }
}

}  // namespace

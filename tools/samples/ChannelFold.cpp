/*
 * Searches for the blend of two channels that loses least, using KeySampleMeter as the judge. The
 * channels are measured first to set the targets, then the lag is fixed by correlation, and then
 * the blend angles are tried at that lag. Candidates and channels are read from the same onset, so
 * their figures can be compared directly. The winner is measured once more to report its two
 * losses separately.
 */
#include "tools/samples/ChannelFold.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/samples/KeySampleMeter.h"

namespace {

constexpr double kMostLagSeconds = 0.001;
constexpr double kLagWindowSeconds = 0.5;
constexpr int kRightAngle = 90;
constexpr int kAngleStep = 5;

// Pairs left[i] with right[i + lag], so a positive lag suits a right channel that hears the note
// later. Pairs falling outside the right channel add nothing; first + count must lie within the
// left one.
double correlationAt(const MonoSound& left, const MonoSound& right, std::size_t first, std::size_t count, int lag) {
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const long j = long(i) + lag;
        if (j >= 0 && std::size_t(j) < right.samples.size())
            sum += double(left.samples[i]) * double(right.samples[std::size_t(j)]);
    }
    return sum;
}

int bestLag(const MonoSound& left, const MonoSound& right, std::size_t onset) {
    const int most = int(kMostLagSeconds * left.sampleRate);
    // The onset must not exceed the left channel's length, or this unsigned subtraction would
    // wrap. fold passes the earlier of the two onsets, which keeps to that.
    const std::size_t count = std::min(left.samples.size() - onset, std::size_t(kLagWindowSeconds * left.sampleRate));
    int best = 0;
    // Starting from lag 0 and replacing it on a strictly larger sum means ties, such as silence,
    // leave the channels unshifted. At 44100 Hz the search runs from -44 to 44 frames.
    double bestSum = correlationAt(left, right, onset, count, 0);
    for (int lag = -most; lag <= most; ++lag) {
        const double sum = correlationAt(left, right, onset, count, lag);
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

// The result has the left channel's length, and the right one counts as silence where the shift
// runs past its ends. With lag 3, output frame 0 takes right frame 3.
MonoSound blendOf(const MonoSound& left, const MonoSound& right, int lag, double leftWeight, double rightWeight) {
    MonoSound blend{left.sampleRate, std::vector<float>(left.samples.size())};
    for (std::size_t i = 0; i < blend.samples.size(); ++i) {
        const long j = long(i) + lag;
        const double shifted =
            j >= 0 && std::size_t(j) < right.samples.size() ? double(right.samples[std::size_t(j)]) : 0.0;
        blend.samples[i] = float(leftWeight * double(left.samples[i]) + rightWeight * shifted);
    }
    return blend;
}

}  // namespace

ChannelFold::Result ChannelFold::fold(const StereoSound& sound, double expectedHz) {
    const MonoSound& left = sound.channels[0];
    const MonoSound& right = sound.channels[1];
    // One onset for every candidate, so each is read over the same stretch of the note: the
    // earlier channel's (a mean may cancel to silence).
    const KeySampleMeter::Envelope envelope =
        std::min(KeySampleMeter::measureEnvelope(left), KeySampleMeter::measureEnvelope(right),
                 [](const auto& a, const auto& b) { return a.onsetFrame < b.onsetFrame; });
    const auto colourOf = [&](const MonoSound& mono) {
        return KeySampleMeter::measureColour(mono, envelope, expectedHz);
    };
    const KeySampleMeter::Colour colours[2] = {colourOf(left), colourOf(right)};
    Result best;
    // The two maxima are taken separately, so the level to match may come from one channel and the
    // fundamental from the other.
    best.louderLevelDb = std::max(colours[0].levelDb, colours[1].levelDb);
    best.louderFundamentalDb = std::max(colours[0].fundamentalDb, colours[1].fundamentalDb);
    // Scores a blend by the larger of its two shortfalls: 1 dB lost in level and 3 dB in the
    // fundamental give 3. The score is negative when the blend exceeds both targets.
    const auto worstLoss = [&](const MonoSound& mono) {
        const KeySampleMeter::Colour colour = colourOf(mono);
        return std::max(best.louderLevelDb - colour.levelDb, best.louderFundamentalDb - colour.fundamentalDb);
    };
    // Kept for comparison; the plain mean does not compete with the angles below.
    best.plainMeanLossDb = worstLoss(blendOf(left, right, 0, 0.5, 0.5));
    best.lagFrames = bestLag(left, right, envelope.onsetFrame);
    double leastLoss = 1e9;
    for (int degrees = 0; degrees <= kRightAngle; degrees += kAngleStep) {
        const double theta = degrees * std::numbers::pi / 180;
        MonoSound blend = blendOf(left, right, best.lagFrames, std::cos(theta), std::sin(theta));
        const double loss = worstLoss(blend);
        // On a tie the smaller angle stays, because a candidate must be strictly better to replace
        // it.
        if (loss >= leastLoss) continue;
        leastLoss = loss;
        best.mono = std::move(blend);
        best.angleDegrees = degrees;
    }
    const KeySampleMeter::Colour kept = colourOf(best.mono);
    best.levelLossDb = best.louderLevelDb - kept.levelDb;
    best.fundamentalLossDb = best.louderFundamentalDb - kept.fundamentalDb;
    return best;
}

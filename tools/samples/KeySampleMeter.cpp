/*
 * Turns one channel of sound into figures for loudness, pitch, colour and decay. The envelope
 * comes first, because its onset decides where the pitch and colour spectra begin; decay is read
 * from the whole sound without it. Pitch is built up partial by partial, with the fit so far
 * predicting where to look next. Short or silent input is handled by clamping ranges and flooring
 * logarithms rather than by reporting errors.
 */
#include "tools/samples/KeySampleMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/samples/Periodogram.h"
#include "tools/samples/StraightLine.h"

namespace {

constexpr double kOnsetFraction = 0.01;
constexpr double kLevelSeconds = 0.4;
constexpr double kPitchDelaySeconds = 0.02;
constexpr double kPitchSeconds = 1.0;
constexpr int kMostPartials = 8;
constexpr double kHighestPartialHz = 10000;
constexpr double kProminenceDb = 20;
constexpr double kClusterCents = 15;
constexpr double kColourSeconds = 0.5;
constexpr double kHighestColourHz = 16000;
constexpr double kPartialBand = 0.03;
constexpr double kHopSeconds = 0.005;
constexpr double kWindowSeconds = 0.05;
constexpr double kFallDb = 20;
constexpr int kFallSpreadDb = 5;
constexpr double kTailSeconds = 0.1;
constexpr double kSlopeSeconds = 0.9;

// The floor keeps silence finite at -240 dB; the power version below bottoms out at -300 dB
// instead.
double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-12)); }

double powerDecibels(double power) { return 10 * std::log10(std::max(power, 1e-30)); }

double meanSquare(const float* first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(first[i]) * double(first[i]);
    // An empty range divides by 1 and gives 0.
    return sum / double(std::max<std::size_t>(count, 1));
}

// The RMS of 50 ms windows every 5 ms, in dB: smooth enough that the beats of a note's
// unison strings do not decide where it has fallen, fine enough for a treble note's fast
// first fall.
std::vector<double> windowLevels(const MonoSound& sound) {
    const std::size_t hop = std::max<std::size_t>(1, std::size_t(kHopSeconds * sound.sampleRate));
    // The window is a whole number of hops, ten here. At 44100 Hz a hop is 220 frames and a window
    // 2200.
    const std::size_t window = hop * std::size_t(std::lround(kWindowSeconds / kHopSeconds));
    std::vector<double> levels;
    // Windows that would run past the end are left out, so a sound shorter than one window gives
    // an empty list.
    for (std::size_t first = 0; first + window <= sound.samples.size(); first += hop)
        levels.push_back(powerDecibels(meanSquare(sound.samples.data() + first, window)));
    return levels;
}

// (f_k/k)² = a + b·k², least squares through the partials found, each counted by its power.
class StiffStringFit {
public:
    // The line starts at the expected frequency squared, so the first partial can be predicted
    // before a peak has been added.
    explicit StiffStringFit(double expectedHz) { line.intercept = expectedHz * expectedHz; }

    // Refits through all the partials so far. A second partial at 882 Hz adds the point x = 4, y =
    // 441² = 194481.
    void add(int k, const Periodogram::Peak& peak) {
        squaredOrders.push_back(double(k) * k);
        squaredFundamentals.push_back((peak.frequency / k) * (peak.frequency / k));
        powers.push_back(peak.power);
        line = StraightLine::fit(squaredOrders, squaredFundamentals, powers);
    }

    // A line fitted through few points can dip below zero, and the clamp keeps the square root
    // defined there.
    double partialHz(int k) const { return k * std::sqrt(std::max(line.at(double(k) * k), 0.0)); }
    int count() const { return int(squaredOrders.size()); }

private:
    StraightLine line;
    std::vector<double> squaredOrders, squaredFundamentals, powers;
};

// How fast the levels fall over the `seconds` before `end` (an index into them), in dB a
// second; 0 where the sound is shorter than that.
double fallRate(const std::vector<double>& levels, std::size_t end, double seconds) {
    const std::size_t count = std::size_t(seconds / kHopSeconds);
    // The first test also catches an `end` that wrapped round in the caller's unsigned
    // subtraction, which arrives as a huge number.
    if (end > levels.size() || end < count) return 0;
    std::vector<double> times, values;
    for (std::size_t i = end - count; i < end; ++i) {
        times.push_back(kHopSeconds * double(i));
        values.push_back(levels[i]);
    }
    // Negated so that a falling sound gives a positive rate.
    return -StraightLine::fit(times, values).slope;
}

}  // namespace

KeySampleMeter::Envelope KeySampleMeter::measureEnvelope(const MonoSound& sound) {
    const std::vector<float>& s = sound.samples;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    Envelope envelope;
    envelope.peakDb = decibels(peak);
    // In silence the peak is 0 and no sample exceeds it, so the onset becomes the length of the
    // sound. Later readers must therefore accept an onset with nothing after it.
    envelope.onsetFrame =
        size_t(std::find_if(s.begin(), s.end(),
                            [&](float v) { return double(std::fabs(v)) > kOnsetFraction * double(peak); }) -
               s.begin());
    envelope.onsetMilliseconds = 1000.0 * double(envelope.onsetFrame) / sound.sampleRate;
    const size_t end = std::min(s.size(), envelope.onsetFrame + size_t(kLevelSeconds * sound.sampleRate));
    double sumSquares = 0;
    for (size_t i = envelope.onsetFrame; i < end; ++i) sumSquares += double(s[i]) * double(s[i]);
    // The divisor is at least 1, so a sound without an onset gets the floor level instead of a
    // division by zero.
    envelope.levelDb = decibels(std::sqrt(sumSquares / double(std::max<size_t>(end - envelope.onsetFrame, 1))));
    return envelope;
}

KeySampleMeter::Pitch KeySampleMeter::measurePitch(const MonoSound& sound, const Envelope& envelope,
                                                   double expectedHz) {
    // Clamping to the length keeps the subtraction below from wrapping when the onset lies close
    // to the end.
    const size_t first =
        std::min(sound.samples.size(), envelope.onsetFrame + size_t(kPitchDelaySeconds * sound.sampleRate));
    const size_t count = std::min(sound.samples.size() - first, size_t(kPitchSeconds * sound.sampleRate));
    const Periodogram spectrum(sound.samples.data() + first, count, sound.sampleRate);
    StiffStringFit fit(expectedHz);
    // Each accepted partial sharpens the prediction for the next. High notes have fewer to offer:
    // at 4186 Hz partials 1 and 2 qualify, while the third would lie above 10 kHz.
    for (int k = 1; k <= kMostPartials && k * expectedHz < kHighestPartialHz; ++k) {
        const double predicted = fit.partialHz(k);
        // Fifteen cents is about 0.87 % of the frequency, 8.7 Hz at 1000 Hz. For low partials the
        // spectrum's own main lobe can be wider, and then it sets the width.
        const double cluster =
            std::max(spectrum.getMainLobeHalfWidth(), predicted * (std::exp2(kClusterCents / 1200) - 1));
        const auto peak = spectrum.strongestPeak(predicted, expectedHz / 8, expectedHz / 2, cluster);
        // A weak partial is skipped without ending the search, and those after it keep their true
        // order number k in the fit.
        if (peak && peak->prominence >= kProminenceDb) fit.add(k, *peak);
    }
    Pitch pitch;
    pitch.partials = fit.count();
    // Without this return the untouched fit would give back the expected frequency as if it had
    // been measured.
    if (pitch.partials == 0) return pitch;
    pitch.hz = fit.partialHz(1);
    // Positive when sharp: 441 Hz against an expected 440 is about 3.9 cents.
    pitch.cents = 1200 * std::log2(pitch.hz / expectedHz);
    return pitch;
}

KeySampleMeter::Measurement KeySampleMeter::measure(const MonoSound& sound, double expectedHz) {
    Measurement measurement;
    measurement.envelope = measureEnvelope(sound);
    measurement.pitch = measurePitch(sound, measurement.envelope, expectedHz);
    measurement.colour = measureColour(sound, measurement.envelope, expectedHz);
    measurement.decay = measureDecay(sound);
    measurement.seconds = sound.getSeconds();
    return measurement;
}

// The envelope is passed in rather than measured here, so a caller can read several sounds over
// the same stretch, as ChannelFold does with its blends.
KeySampleMeter::Colour KeySampleMeter::measureColour(const MonoSound& sound, const Envelope& envelope,
                                                     double expectedHz) {
    const std::size_t first = std::min(sound.samples.size(), envelope.onsetFrame);
    const std::size_t count = std::min(sound.samples.size() - first, std::size_t(kColourSeconds * sound.sampleRate));
    const Periodogram spectrum(sound.samples.data() + first, count, sound.sampleRate);
    const auto partialDb = [&](int k) {
        // At 440 Hz the fundamental's band reaches 13.2 Hz to either side, unless the main lobe is
        // wider.
        const double halfWidth = std::max(spectrum.getMainLobeHalfWidth(), kPartialBand * k * expectedHz);
        return powerDecibels(spectrum.bandPower(k * expectedHz - halfWidth, k * expectedHz + halfWidth));
    };
    Colour colour;
    colour.centroidHz = spectrum.centroid(kHighestColourHz);
    colour.levelDb = powerDecibels(meanSquare(sound.samples.data() + first, count));
    colour.fundamentalDb = partialDb(1);
    colour.secondPartialDb = partialDb(2);
    return colour;
}

KeySampleMeter::Decay KeySampleMeter::measureDecay(const MonoSound& sound) {
    const std::vector<double> levels = windowLevels(sound);
    Decay decay;
    // Too short for a single window: the figures stay 0 and `fell` stays false.
    if (levels.empty()) return decay;
    const auto loudest = std::max_element(levels.begin(), levels.end());
    decay.fell = true;
    // Eleven marks from 25 up to 15 dB below the loudest window are averaged. A steady fall of 10
    // dB a second reaches them after 1.5 to 2.5 s, which gives 2 s. A mark that is never reached
    // counts the time to the end of the levels and clears `fell`.
    for (int mark = -kFallSpreadDb; mark <= kFallSpreadDb; ++mark) {
        const auto fallen =
            std::find_if(loudest, levels.end(), [&](double level) { return level <= *loudest - kFallDb + mark; });
        decay.fell = decay.fell && fallen != levels.end();
        decay.fallSeconds += kHopSeconds * double(fallen - loudest) / (2 * kFallSpreadDb + 1);
    }
    // Eleven windows: their starts span ten hops, 50 ms, and the last window adds its own 50 ms,
    // which makes up the 0.1 s.
    const std::size_t tailBlocks =
        std::min(levels.size(), std::size_t(std::ceil((kTailSeconds - kWindowSeconds) / kHopSeconds)) + 1);
    // Both slopes end before the tail, so a closing fade-out does not steepen them. In a short
    // sound the second end index can wrap below zero, which fallRate answers with 0.
    decay.lateFallDbPerSecond = fallRate(levels, levels.size() - tailBlocks, kSlopeSeconds);
    decay.earlierFallDbPerSecond =
        fallRate(levels, levels.size() - tailBlocks - std::size_t(kSlopeSeconds / kHopSeconds), kSlopeSeconds);
    decay.tailDb = *std::max_element(levels.end() - long(tailBlocks), levels.end()) - *loudest;
    return decay;
}

// The order of the arguments matters: ratios and differences are taken as upper against lower.
// Frequencies and times are compared as ratios, decibels and cents as differences.
KeySampleMeter::NeighbourStep KeySampleMeter::NeighbourStep::between(const Measurement& lower,
                                                                     const Measurement& upper) {
    NeighbourStep step;
    step.centroidRatio = upper.colour.centroidHz / lower.colour.centroidHz;
    step.fundamentalOverSecondDb =
        upper.colour.getFundamentalOverSecondDb() - lower.colour.getFundamentalOverSecondDb();
    step.fallRatio = upper.decay.fallSeconds / lower.decay.fallSeconds;
    step.cents = upper.pitch.cents - lower.pitch.cents;
    return step;
}

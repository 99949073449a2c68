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

double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-12)); }

// (f_k/k)² = a + b·k², least squares through the partials found, each counted by its power.
class StiffStringFit {
public:
    explicit StiffStringFit(double expectedHz) { line.intercept = expectedHz * expectedHz; }

    void add(int k, const Periodogram::Peak& peak) {
        squaredOrders.push_back(double(k) * k);
        squaredFundamentals.push_back((peak.frequency / k) * (peak.frequency / k));
        powers.push_back(peak.power);
        line = StraightLine::fit(squaredOrders, squaredFundamentals, powers);
    }

    double partialHz(int k) const { return k * std::sqrt(std::max(line.at(double(k) * k), 0.0)); }
    int count() const { return int(squaredOrders.size()); }

private:
    StraightLine line;
    std::vector<double> squaredOrders, squaredFundamentals, powers;
};

}  // namespace

KeySampleMeter::Envelope KeySampleMeter::measureEnvelope(const MonoSound& sound) {
    const std::vector<float>& s = sound.samples;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    Envelope envelope;
    envelope.peakDb = decibels(peak);
    envelope.onsetFrame = size_t(
        std::find_if(s.begin(), s.end(), [&](float v) { return std::fabs(v) > kOnsetFraction * peak; }) - s.begin());
    envelope.onsetMilliseconds = 1000.0 * double(envelope.onsetFrame) / sound.sampleRate;
    const size_t end = std::min(s.size(), envelope.onsetFrame + size_t(kLevelSeconds * sound.sampleRate));
    double sumSquares = 0;
    for (size_t i = envelope.onsetFrame; i < end; ++i) sumSquares += double(s[i]) * s[i];
    envelope.levelDb = decibels(std::sqrt(sumSquares / double(std::max<size_t>(end - envelope.onsetFrame, 1))));
    return envelope;
}

KeySampleMeter::Pitch KeySampleMeter::measurePitch(const MonoSound& sound, const Envelope& envelope,
                                                   double expectedHz) {
    const size_t first =
        std::min(sound.samples.size(), envelope.onsetFrame + size_t(kPitchDelaySeconds * sound.sampleRate));
    const size_t count = std::min(sound.samples.size() - first, size_t(kPitchSeconds * sound.sampleRate));
    const Periodogram spectrum(sound.samples.data() + first, count, sound.sampleRate);
    StiffStringFit fit(expectedHz);
    for (int k = 1; k <= kMostPartials && k * expectedHz < kHighestPartialHz; ++k) {
        const double predicted = fit.partialHz(k);
        const double cluster =
            std::max(spectrum.getMainLobeHalfWidth(), predicted * (std::exp2(kClusterCents / 1200) - 1));
        const auto peak = spectrum.strongestPeak(predicted, expectedHz / 8, expectedHz / 2, cluster);
        if (peak && peak->prominence >= kProminenceDb) fit.add(k, *peak);
    }
    Pitch pitch;
    pitch.partials = fit.count();
    if (pitch.partials == 0) return pitch;
    pitch.hz = fit.partialHz(1);
    pitch.cents = 1200 * std::log2(pitch.hz / expectedHz);
    return pitch;
}

KeySampleMeter::Measurement KeySampleMeter::measure(const MonoSound& sound, double expectedHz) {
    Measurement measurement;
    measurement.envelope = measureEnvelope(sound);
    measurement.pitch = measurePitch(sound, measurement.envelope, expectedHz);
    return measurement;
}

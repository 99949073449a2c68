/*
 * Turns a stretch of samples into a power spectrum once, in the constructor, and answers questions
 * about it from the stored bins. The queries turn frequencies into bins through one clamped
 * lookup, so they share its rounding and its limits. Powers are relative, not scaled to the window
 * or length, so they compare only within like spectra.
 */
#include "tools/samples/Periodogram.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

#include "tools/samples/FourierTransform.h"

namespace {

constexpr int kMostClusterMoves = 16;

}  // namespace

Periodogram::Periodogram(const float* first, std::size_t count, int sampleRate) {
    // 1000 samples become 4000 and then 4096. An empty stretch still gets 4 values and so 3 bins,
    // the fewest for which the clamp in `binAt` has a valid range.
    const std::size_t padded = std::bit_ceil(std::max<std::size_t>(count, 1) * 4);
    std::vector<std::complex<double>> values(padded);
    for (std::size_t i = 0; i < count; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (double(i) + 0.5) / double(count));
        values[i] = double(first[i]) * window;
    }
    fourierTransform(values);
    binHz = double(sampleRate) / double(padded);
    // A Hann window's main lobe reaches two unpadded bins either side; padding does not narrow it.
    // 4800 samples at 48000 Hz give 20 Hz.
    mainLobeHalfWidth = 2.0 * sampleRate / double(std::max<std::size_t>(count, 1));
    powers.resize(padded / 2 + 1);
    for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = std::norm(values[i]);
}

// Keeps off the first and last bins, so a caller may look at both neighbours of the result.
std::size_t Periodogram::binAt(double hz) const {
    return std::clamp<std::size_t>(std::size_t(std::max(0.0, std::round(hz / binHz))), 1, powers.size() - 2);
}

std::optional<Periodogram::Peak> Periodogram::strongestPeak(double centre, double searchHalfWidth,
                                                            double surroundHalfWidth, double clusterHalfWidth) const {
    const std::size_t first = binAt(centre - searchHalfWidth), last = binAt(centre + searchHalfWidth);
    std::size_t best = first;
    for (std::size_t i = first; i <= last; ++i)
        if (powers[i] > powers[best]) best = i;
    // The neighbours may lie outside the searched band; if one is as strong, the maximum is only a
    // slope or a plateau. Silence ends here too, so the first cluster's power is above zero and
    // can be divided by.
    if (powers[best - 1] >= powers[best] || powers[best + 1] >= powers[best]) return std::nullopt;
    Peak peak;
    peak.frequency = double(best) * binHz;
    // Each move recentres the band on its own centre of power, ending when the shift is under a
    // hundredth of a bin or the moves run out.
    for (int move = 0; move < kMostClusterMoves; ++move) {
        double power = 0, moment = 0;
        for (std::size_t i = binAt(peak.frequency - clusterHalfWidth); i <= binAt(peak.frequency + clusterHalfWidth);
             ++i) {
            power += powers[i];
            moment += powers[i] * double(i) * binHz;
        }
        const double settled = moment / power;
        const bool still = std::fabs(settled - peak.frequency) < binHz / 100;
        peak.frequency = settled;
        peak.power = power;
        if (still) break;
    }
    std::vector<double> surround(powers.begin() + long(binAt(centre - surroundHalfWidth)),
                                 powers.begin() + long(binAt(centre + surroundHalfWidth)) + 1);
    // Puts the median in the middle without a full sort. The floor below keeps a silent surround
    // from dividing by zero.
    std::nth_element(surround.begin(), surround.begin() + long(surround.size() / 2), surround.end());
    peak.prominence = 10 * std::log10(powers[best] / std::max(surround[surround.size() / 2], 1e-30));
    return peak;
}

double Periodogram::bandPower(double lowHz, double highHz) const {
    double power = 0;
    for (std::size_t i = binAt(lowHz); i <= binAt(highHz); ++i) power += powers[i];
    return power;
}

double Periodogram::centroid(double highestHz) const {
    double power = 0, moment = 0;
    // Starts above bin 0, so a constant offset has no bin of its own in the sum.
    for (std::size_t i = 1; i <= binAt(highestHz); ++i) {
        power += powers[i];
        moment += powers[i] * double(i) * binHz;
    }
    return power > 0 ? moment / power : 0;
}

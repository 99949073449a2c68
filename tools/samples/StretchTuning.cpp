#include "tools/samples/StretchTuning.h"

#include <cmath>

namespace {

constexpr int kA4 = 69;
constexpr int kA0 = 21;
constexpr int kC8 = 108;
// Steep enough to keep the middle flat, gentle enough that no neighbour step grows large.
constexpr double kBassPower = 2.5;
constexpr double kTreblePower = 2.5;

}  // namespace

double StretchTuning::centsAt(int midiNote) {
    if (midiNote < kA4) return kCentsAtA0 * std::pow(double(kA4 - midiNote) / (kA4 - kA0), kBassPower);
    return kCentsAtC8 * std::pow(double(midiNote - kA4) / (kC8 - kA4), kTreblePower);
}

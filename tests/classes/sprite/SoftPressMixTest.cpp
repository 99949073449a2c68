// A soft press on the real samples through the real mixer sounds duller, not only
// quieter, as a hammer striking slower wakes fewer upper partials.
#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/Sprite/KeyVelocity.h"
#include "KeyMix.h"

namespace {

using namespace keymix;

class SoftPressMixTest : public KeyMixFixture {
protected:
    // The spectrum of the first half second of `key` at `gain`, as a press plays it.
    std::vector<double> spectrumAt(int key, float gain) {
        restart();
        EXPECT_GE(player.playFilteredEffect(keySoundNames[key], false, 1.0f, 0.0f, gain,
                                            KeyVelocity::getLowPassHz(key, gain)),
                  0);
        const std::vector<float> heard = leftOf(renderTo(0.5));
        return powerSpectrum(heard, 0, heard.size());
    }
};

TEST_F(SoftPressMixTest, At20DecibelsDownAKeysCentroidLiesAQuarterLower) {
    for (int note = KeyNotes::kLowestNote; note <= KeyNotes::kHighestNote; ++note) {
        SCOPED_TRACE(note);
        const int key = keyOf(note);
        const std::vector<double> loud = spectrumAt(key, 1.0f);
        // Both over what lies within 60 dB of the full press's strongest partial.
        const double floor = *std::max_element(loud.begin(), loud.end()) * 1e-6;
        const double full = centroidOf(loud, floor), soft = centroidOf(spectrumAt(key, 0.1f), floor * 0.01);
        std::printf("FIGURE centroid of note %d: %.0f Hz at full, %.0f Hz at -20 dB (%.0f %% lower)\n", note, full,
                    soft, 100 * (1 - soft / full));
        EXPECT_LE(soft, 0.75 * full);
    }
}

}  // namespace

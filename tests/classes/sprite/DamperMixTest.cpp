// The dampers' felts on the real samples through the real mixer: how long a released key
// takes to fall 40 dB, register by register, and that the release adds no click.
#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/Sprite/Damper.h"
#include "KeyMix.h"

namespace {

using namespace keymix;

constexpr double kReleaseAt = 1.0;

class DamperMixTest : public KeyMixFixture {};

TEST_F(DamperMixTest, AReleasedKeyFallsAsItsRegisterDoesWithoutAClick) {
    struct Case {
        const char* name;
        int note;
        double shortestSeconds, longestSeconds;  // to fall 40 dB
    };
    const Case cases[] = {{"A0", 21, 0.3, 0.6}, {"C4", 60, 0.1, 0.3}, {"F#6", 90, 0.05, 0.15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = keyOf(c.note);
        restart();
        const int voice = play(key);
        std::vector<int16_t> mix = renderTo(kReleaseAt);
        player.stopEffect(voice, Damper::getFadeSeconds(key));
        const std::vector<int16_t> after = renderTo(kReleaseAt + 1.0);
        mix.insert(mix.end(), after.begin(), after.end());
        const std::vector<float> heard = leftOf(mix);

        const size_t release = frameAt(kReleaseAt);
        const double atRelease = rms(heard, release - kWindow, kWindow);
        double fell = 0;
        for (size_t at = release; at + kWindow <= heard.size(); at += kWindow) {
            if (decibels(rms(heard, at, kWindow) / atRelease) > -40) continue;
            fell = static_cast<double>(at - release) / kRate;
            break;
        }
        // A click is a burst of what lies above 4 kHz: its loudest 2 ms in the 50 ms from the
        // release against its loudest 2 ms in the 50 ms before.
        const std::vector<float> high = highPassed(heard, 4000);
        auto loudestFrom = [&high](size_t from) {
            const size_t burst = kRate / 500;
            double loudest = 0;
            for (size_t at = from; at < from + kRate / 20; at += burst / 2)
                loudest = std::max(loudest, rms(high, at, burst));
            return loudest;
        };
        const double highRise = decibels(loudestFrom(release) / loudestFrom(release - kRate / 20));
        std::printf("FIGURE damper %s: 40 dB down in %.3f s, energy above 4 kHz at the release %+.2f dB\n", c.name,
                    fell, highRise);
        EXPECT_GE(fell, c.shortestSeconds);
        EXPECT_LE(fell, c.longestSeconds);
        EXPECT_LE(highRise, 3.0);
    }
}

}  // namespace

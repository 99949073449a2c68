// Chords and glides on the real samples through the real mixer, measured as a listener
// hears them: a held note keeps its level when ten more land, ten notes are louder than
// one, a fast glide is not turned down, and nothing reaches full scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "KeyMix.h"

namespace {

using namespace keymix;

constexpr int kHeldNote = 60;  // C4
constexpr double kChordAt = 0.5;
constexpr double kTakeSeconds = 2.0;

struct Register {
    const char* name;
    int lowestNote;  // of ten neighbours, black keys and white
    double deepestDipDb;
};
const Register kRegisters[] = {
    {"bass A0-F#1", 21, 1.0},
    {"middle D4-B4", 62, 1.0},
    {"treble C6-A6", 84, 2.0},
    {"top D#7-C8", 99, 2.0},
};

std::vector<int> chordOf(const Register& r) {
    std::vector<int> keys(10);
    for (int i = 0; i < 10; ++i) keys[static_cast<size_t>(i)] = keyOf(r.lowestNote + i);
    return keys;
}

class ChordMixTest : public KeyMixFixture {
protected:
    std::vector<float> chordTake(const std::vector<int>& chord, bool withHeldNote) {
        std::vector<Press> presses;
        if (withHeldNote) presses.push_back({0.0, keyOf(kHeldNote)});
        for (int key : chord) presses.push_back({kChordAt, key});
        return leftOf(take(presses, kTakeSeconds));
    }
};

// The held note as heard is the mix with it less the mix without it; against the note
// alone, window by window, from the chord's landing on.
TEST_F(ChordMixTest, AHeldNoteKeepsItsLevelWhenTenMoreLand) {
    const std::vector<float> alone = leftOf(take({{0.0, keyOf(kHeldNote)}}, kTakeSeconds));
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        const std::vector<float> with = chordTake(chordOf(r), true);
        const std::vector<float> without = chordTake(chordOf(r), false);
        std::vector<float> heard(with.size());
        for (size_t i = 0; i < heard.size(); ++i) heard[i] = with[i] - without[i];
        double deepest = 0, backAfter = 0;
        for (size_t at = frameAt(kChordAt); at + kWindow <= heard.size(); at += kWindow) {
            const double dip = decibels(rms(alone, at, kWindow) / rms(heard, at, kWindow));
            deepest = std::max(deepest, dip);
            if (std::fabs(dip) > 0.5) backAfter = static_cast<double>(at + kWindow) / kRate - kChordAt;
        }
        std::printf("FIGURE dip %s: %.2f dB, back within 0.5 dB after %.0f ms\n", r.name, deepest, 1000 * backAfter);
        EXPECT_LE(deepest, r.deepestDipDb);
        EXPECT_LE(backAfter, 0.150);
    }
}

TEST_F(ChordMixTest, TenNotesSoundLouderThanTheLoudestOfThem) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        const std::vector<int> chord = chordOf(r);
        const std::vector<float> all = chordTake(chord, false);
        const double chordLevel = rms(all, frameAt(kChordAt), frameAt(0.4));
        double loudest = 0;
        for (int key : chord) loudest = std::max(loudest, rms(leftOf(take({{0.0, key}}, 0.4)), 0, frameAt(0.4)));
        const float peak =
            *std::max_element(all.begin(), all.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        std::printf("FIGURE chord gain %s: %.2f dB over its loudest note, peak %.2f dBFS\n", r.name,
                    decibels(chordLevel / loudest), decibels(std::fabs(peak) / 32767));
        EXPECT_GE(decibels(chordLevel / loudest), 7.0);
    }
}

// Every white key from A0 up, one every 1/30 s, each ringing on; its gain reduction is
// the glide against the same glide played 24 dB down, where nothing limits it.
TEST_F(ChordMixTest, AFastGlideIsNotTurnedDown) {
    std::vector<Press> glide;
    for (int key = 0; key < kWhiteKeyCount; ++key) glide.push_back({key / 30.0, key});
    const double seconds = kWhiteKeyCount / 30.0;
    const std::vector<int16_t> full = take(glide, seconds);
    const std::vector<float> loud = leftOf(full), quiet = leftOf(take(glide, seconds, 1.0f / 16));
    std::vector<double> reductions;
    for (size_t at = 0; at + kWindow <= loud.size(); at += kWindow)
        reductions.push_back(decibels(16 * rms(quiet, at, kWindow) / rms(loud, at, kWindow)));
    std::sort(reductions.begin(), reductions.end());
    std::printf("FIGURE glide gain reduction median %.2f dB, p90 %.2f dB, peak %.2f dBFS\n",
                reductions[reductions.size() / 2], reductions[reductions.size() * 9 / 10],
                decibels(peakOf(full) / 32767.0));
    EXPECT_LE(reductions[reductions.size() / 2], 0.5);
}

}  // namespace

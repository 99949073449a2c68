#pragma once
// What the content test and the render hold every key sample to, measured one way for both.
//
// Pitch is the frequency of the fundamental partial. A piano string is stiff, so partial k
// lies at k·f0·√(1 + B·k²), sharper the higher it is, and in the bass the fundamental
// itself is weak or off the series the ear follows. So the lowest partials (up to eight,
// below 10 kHz) are found one after another in the spectrum of one second of the note
// from 20 ms after its onset, each where the model fitted so far puts it, and each kept
// only when it stands 20 dB above the band around it, at the centre of power of its
// cluster (a note's unison strings lie a few cents apart); (f_k/k)² = f0² + f0²B·k² is
// then fitted through them by least squares, each partial counted by its power, and the
// pitch is the fitted partial 1, √(f0² + f0²B). Where the fundamental is the strongest
// partial (from the tenor up) it weighs most; in the bass the stronger ones above it do.
//
// Loudness is the RMS of the first 0.4 s from the onset, in dB of full scale; the onset
// is the first sample above 1 % of the peak.
#include <cstddef>

#include "tools/samples/MonoSound.h"

class KeySampleMeter {
public:
    struct Envelope {
        double levelDb = 0;
        double peakDb = 0;
        std::size_t onsetFrame = 0;
        double onsetMilliseconds = 0;
    };

    struct Pitch {
        double hz = 0;     // 0 when no partial was found
        double cents = 0;  // against the expected frequency
        int partials = 0;  // partials the pitch was fitted through
    };

    struct Measurement {
        Envelope envelope;
        Pitch pitch;
    };

    static Envelope measureEnvelope(const MonoSound& sound);
    static Pitch measurePitch(const MonoSound& sound, const Envelope& envelope, double expectedHz);
    static Measurement measure(const MonoSound& sound, double expectedHz);
};

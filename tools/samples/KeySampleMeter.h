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
//
// Colour is read from the first 0.5 s from the onset: the centre of power of its spectrum
// up to 16 kHz, its RMS level, and the power of the fundamental and of the second partial,
// each the band within 3 % (or the window's main lobe) of where equal temperament puts it.
//
// Decay is read from the RMS of 50 ms windows every 5 ms over the whole sound: the time
// from the loudest window until a window lies 20 dB below it, taken as the mean of the
// times to each mark from 15 to 25 dB down (the same for a note that falls at one rate,
// but where its first fall gives way to a slower after-sound near 20 dB down the time
// moves smoothly instead of jumping between the two), and the RMS of the loudest
// window within the last 0.1 s (where the note stood as the fade-out at its end began)
// against the loudest window (not the peak sample, which stands some 10 dB above any
// stretch the ear hears as the note's level); and how fast the levels fall (a line fitted through them) over
// the 0.9 s before that stretch and over the 0.9 s before those, which tells a note left
// to ring out (it falls ever slower) from one stopped by a damper (suddenly faster).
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

    struct Colour {
        double centroidHz = 0;
        double levelDb = 0;
        double fundamentalDb = 0;
        double secondPartialDb = 0;

        double getFundamentalOverSecondDb() const { return fundamentalDb - secondPartialDb; }
    };

    struct Decay {
        double fallSeconds = 0;  // to 20 dB below the loudest window; the rest of the sound when it never falls so far
        bool fell = false;
        double tailDb = 0;
        double lateFallDbPerSecond = 0;
        double earlierFallDbPerSecond = 0;
    };

    struct Measurement {
        Envelope envelope;
        Pitch pitch;
        Colour colour;
        Decay decay;
        double seconds = 0;
    };

    // How a key differs from the key a semitone below it.
    struct NeighbourStep {
        double centroidRatio = 1;
        double fundamentalOverSecondDb = 0;
        double fallRatio = 1;
        double cents = 0;  // of the pitch, each against its own equal-tempered frequency

        static NeighbourStep between(const Measurement& lower, const Measurement& upper);
    };

    static Envelope measureEnvelope(const MonoSound& sound);
    static Pitch measurePitch(const MonoSound& sound, const Envelope& envelope, double expectedHz);
    static Colour measureColour(const MonoSound& sound, const Envelope& envelope, double expectedHz);
    static Decay measureDecay(const MonoSound& sound);
    static Measurement measure(const MonoSound& sound, double expectedHz);
};

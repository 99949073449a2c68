#pragma once
// Folds a stereo note into one channel without losing what either channel holds. A
// piano's two microphones hear each partial at its own phase, so a plain mean can cancel
// much of the treble, and where the two hear the note differently neither channel alone
// keeps both the louder one's level and its fundamental. So the fold first shifts the right
// channel by the lag (within 1 ms) that best lines it up with the left, then blends the two
// as cos θ · left + sin θ · right (θ from 0 to 90 degrees in steps of 5, a blend that keeps
// the power of uncorrelated channels), and keeps the θ that loses least against the louder
// channel in level and in the fundamental, both over the first 0.5 s as KeySampleMeter's
// colour reads them.
#include "tools/samples/MonoSound.h"
#include "tools/samples/StereoSound.h"

class ChannelFold {
public:
    struct Result {
        MonoSound mono;
        int angleDegrees = 0;          // θ: 0 keeps the left channel alone, 90 the right
        int lagFrames = 0;             // the right channel's shift
        double levelLossDb = 0;        // against the louder channel's level
        double fundamentalLossDb = 0;  // against the louder channel's fundamental
        double plainMeanLossDb = 0;    // the worse of both losses of the mean without the shift
        double louderLevelDb = 0;
        double louderFundamentalDb = 0;
    };

    static Result fold(const StereoSound& sound, double expectedHz);
};

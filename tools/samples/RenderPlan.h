#pragma once
// What a render pass asks of each key: a retuning, a peak level and a voicing, and the
// colour and decay the voicing aims at. A plan file holds one key a line: file name, MIDI
// note, retuning in cents, peak in dB of full scale, then (once the first pass has set
// them) the voicing's fundamental and brightness in dB and extra fall in dB a second, and
// the aims: centroid in Hz, fundamental over second partial in dB, fall time in seconds,
// and the fall time the pass before measured and the share of a fall miss a pass makes up.
//
// The aims are the colour and decay of the unvoiced first pass, smoothed over each key's
// seven nearest (a zone's jump spread over seven steps), save that a key whose recorded
// fundamental stands 10 dB or more over its second partial is never aimed purer than
// recorded; every later pass moves each key's voicing by what it still missed.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/samples/KeySampleMeter.h"
#include "tools/samples/KeyVoicing.h"

class RenderPlan {
public:
    struct Key {
        std::string fileName;
        int midiNote = 0;
        double retuneCents = 0;
        double peakDb = 0;
        KeyVoicing voicing;
        double aimedCentroidHz = 0;  // 0 until the first pass sets the aims
        double aimedFundamentalOverSecondDb = 0;
        double aimedFallSeconds = 0;
        double lastFallSeconds = 0;  // as the pass before measured it
        double fallStep = 0.5;       // the share of the fall's miss the next pass makes up
    };

    // Every note's level on one straight line, falling this much from A0 to C8 ...
    static constexpr double kTrebleFallDb = 8.0;
    // ... set as high as lets the note with the sharpest attack peak here.
    static constexpr double kPeakCeilingDb = -1.5;

    static std::optional<RenderPlan> read(const std::string& path, std::string& problem);
    void write(std::FILE* file) const;

    // The level line the keys are to follow, given their crest factors (peak − level).
    static std::vector<double> targetLevels(const std::vector<int>& midiNotes, const std::vector<double>& crestsDb);

    // How far a pass rendered from a plan lay from its aims, at the worst key.
    struct Miss {
        double cents = 0;
        double levelDb = 0;
        double centroidOctaves = 0;
        double fundamentalOverSecondDb = 0;
        double fallRatio = 1;  // the worst, as a ratio of at least 1
        int unpitched = 0;     // keys whose pitch could not be measured

        bool isSettled() const;
    };

    // This plan corrected by what the pass rendered from it measured, key by key, and
    // in `miss` how far that pass lay from it.
    RenderPlan corrected(const std::vector<KeySampleMeter::Measurement>& measured, Miss& miss) const;

    const std::vector<Key>& getKeys() const { return keys; }

private:
    void aimAtSmoothedColour(const std::vector<KeySampleMeter::Measurement>& measured);
    static void voice(Key& key, const KeySampleMeter::Measurement& measured, Miss& miss);

    std::vector<Key> keys;
};

#pragma once
// What a render pass asks of each key: a retuning and a peak level. A plan file holds
// one key a line: file name, MIDI note, retuning in cents, peak in dB of full scale.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/samples/KeySampleMeter.h"

class RenderPlan {
public:
    struct Key {
        std::string fileName;
        int midiNote = 0;
        double retuneCents = 0;
        double peakDb = 0;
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
        int unpitched = 0;  // keys whose pitch could not be measured

        bool isSettled() const;
    };

    // This plan corrected by what the pass rendered from it measured, key by key, and
    // in `miss` how far that pass lay from it.
    RenderPlan corrected(const std::vector<KeySampleMeter::Measurement>& measured, Miss& miss) const;

    const std::vector<Key>& getKeys() const { return keys; }

private:
    std::vector<Key> keys;
};

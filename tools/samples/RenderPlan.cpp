#include "tools/samples/RenderPlan.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/samples/StretchTuning.h"

namespace {

constexpr double kSettledCents = 0.3;
constexpr double kSettledLevelDb = 0.5;
constexpr double kSettledCentroidOctaves = 0.15;
constexpr double kSettledFundamentalDb = 2;
constexpr double kSettledFallRatio = 1.15;
constexpr std::size_t kSmoothingReach = 3;  // keys either side
// How far a shelf moves the centroid, roughly: its gain in dB for an octave of centroid.
constexpr double kShelfDbPerOctave = 15;
constexpr double kMostVoicingDb = 18;
constexpr double kStep = 0.5;
constexpr double kMostFallDbPerSecond = 120;
constexpr double kPureFundamentalDb = 10;

// Each value replaced by the mean of the values within kSmoothingReach of it.
std::vector<double> smoothed(const std::vector<double>& values) {
    std::vector<double> means;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t first = i < kSmoothingReach ? 0 : i - kSmoothingReach;
        const std::size_t last = std::min(values.size() - 1, i + kSmoothingReach);
        double sum = 0;
        for (std::size_t j = first; j <= last; ++j) sum += values[j];
        means.push_back(sum / double(last - first + 1));
    }
    return means;
}

// Runs linearly from 0 at note 21 to the whole fall at 108.
double fallAt(int midiNote) { return RenderPlan::kTrebleFallDb * (midiNote - 21) / 87.0; }

}  // namespace

std::optional<RenderPlan> RenderPlan::read(const std::string& path, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot be read";
        return std::nullopt;
    }
    RenderPlan plan;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Key key;
        if (!(fields >> key.fileName >> key.midiNote >> key.retuneCents >> key.peakDb)) {
            problem = "cannot read the line \"" + line + "\"";
            return std::nullopt;
        }
        KeyVoicing& v = key.voicing;
        if (fields >> v.fundamentalDb &&
            !(fields >> v.brightnessDb >> v.fallDbPerSecond >> key.aimedCentroidHz >>
              key.aimedFundamentalOverSecondDb >> key.aimedFallSeconds >> key.lastFallSeconds >> key.fallStep)) {
            problem = "cannot read the voicing in the line \"" + line + "\"";
            return std::nullopt;
        }
        v.fallSeconds = key.aimedFallSeconds;
        plan.keys.push_back(key);
    }
    return plan;
}

void RenderPlan::write(std::FILE* file) const {
    for (const Key& key : keys)
        std::fprintf(file, "%s %d %.3f %.3f %.3f %.3f %.3f %.2f %.3f %.4f %.4f %.4f\n", key.fileName.c_str(),
                     key.midiNote, key.retuneCents, key.peakDb, key.voicing.fundamentalDb, key.voicing.brightnessDb,
                     key.voicing.fallDbPerSecond, key.aimedCentroidHz, key.aimedFundamentalOverSecondDb,
                     key.aimedFallSeconds, key.lastFallSeconds, key.fallStep);
}

std::vector<double> RenderPlan::targetLevels(const std::vector<int>& midiNotes, const std::vector<double>& crestsDb) {
    double levelAtA0 = 0;
    for (size_t i = 0; i < midiNotes.size(); ++i)
        levelAtA0 = std::min(levelAtA0, kPeakCeilingDb - crestsDb[i] + fallAt(midiNotes[i]));
    std::vector<double> levels;
    levels.reserve(midiNotes.size());
    for (int note : midiNotes) levels.push_back(levelAtA0 - fallAt(note));
    return levels;
}

bool RenderPlan::Miss::isSettled() const {
    return unpitched == 0 && cents <= kSettledCents && levelDb <= kSettledLevelDb &&
           centroidOctaves <= kSettledCentroidOctaves && fundamentalOverSecondDb <= kSettledFundamentalDb &&
           fallRatio <= kSettledFallRatio;
}

RenderPlan RenderPlan::corrected(const std::vector<KeySampleMeter::Measurement>& measured, Miss& miss) const {
    std::vector<int> notes;
    std::vector<double> crests;
    for (size_t i = 0; i < keys.size(); ++i) {
        notes.push_back(keys[i].midiNote);
        crests.push_back(measured[i].envelope.peakDb - measured[i].envelope.levelDb);
    }
    const std::vector<double> targets = targetLevels(notes, crests);
    RenderPlan next = *this;
    if (keys.empty() || keys.front().aimedCentroidHz == 0) next.aimAtSmoothedColour(measured);
    for (size_t i = 0; i < keys.size(); ++i) {
        const double levelError = measured[i].envelope.levelDb - targets[i];
        const double centsError = measured[i].pitch.cents - StretchTuning::centsAt(keys[i].midiNote);
        miss.unpitched += measured[i].pitch.partials > 0 ? 0 : 1;
        miss.cents = std::max(miss.cents, std::fabs(centsError));
        miss.levelDb = std::max(miss.levelDb, std::fabs(levelError));
        Key& key = next.keys[i];
        key.retuneCents -= centsError;
        key.peakDb -= levelError;
        next.voice(key, measured[i], miss);
    }
    return next;
}

void RenderPlan::aimAtSmoothedColour(const std::vector<KeySampleMeter::Measurement>& measured) {
    std::vector<std::size_t> byPitch(keys.size());
    for (std::size_t i = 0; i < byPitch.size(); ++i) byPitch[i] = i;
    std::sort(byPitch.begin(), byPitch.end(),
              [&](std::size_t a, std::size_t b) { return keys[a].midiNote < keys[b].midiNote; });
    std::vector<double> logCentroids, fundamentals, logFalls;
    for (std::size_t i : byPitch) {
        logCentroids.push_back(std::log2(measured[i].colour.centroidHz));
        fundamentals.push_back(measured[i].colour.getFundamentalOverSecondDb());
        logFalls.push_back(std::log2(measured[i].decay.fallSeconds));
    }
    const std::vector<double> centroids = smoothed(logCentroids), seconds = smoothed(fundamentals),
                              falls = smoothed(logFalls);
    for (std::size_t j = 0; j < byPitch.size(); ++j) {
        Key& key = keys[byPitch[j]];
        key.aimedCentroidHz = std::exp2(centroids[j]);
        // Where the fundamental already stands well over the second partial, as in the
        // treble, raising it further would leave the key purer than the recorded grand
        // (D#5 to F5 and A#5 to B5 were), with little above it for a soft press to dull.
        const double recorded = fundamentals[j];
        key.aimedFundamentalOverSecondDb = recorded >= kPureFundamentalDb ? std::min(seconds[j], recorded) : seconds[j];
        key.aimedFallSeconds = std::exp2(falls[j]);
        key.voicing.fallSeconds = key.aimedFallSeconds;
    }
}

void RenderPlan::voice(Key& key, const KeySampleMeter::Measurement& measured, Miss& miss) {
    const double octaves = std::log2(key.aimedCentroidHz / measured.colour.centroidHz);
    const double fundamentalError = key.aimedFundamentalOverSecondDb - measured.colour.getFundamentalOverSecondDb();
    const double fallRatio = key.aimedFallSeconds / measured.decay.fallSeconds;
    miss.centroidOctaves = std::max(miss.centroidOctaves, std::fabs(octaves));
    miss.fundamentalOverSecondDb = std::max(miss.fundamentalOverSecondDb, std::fabs(fundamentalError));
    miss.fallRatio = std::max(miss.fallRatio, std::max(fallRatio, 1 / fallRatio));
    // Each control moves only while its key misses by more than half of what settles, and
    // by half the miss: the three act on each other, and the level and the first fall on
    // each other, so a whole step at once overshoots.
    KeyVoicing& v = key.voicing;
    if (std::fabs(octaves) > kSettledCentroidOctaves / 2)
        v.brightnessDb =
            std::clamp(v.brightnessDb + kStep * kShelfDbPerOctave * octaves, -kMostVoicingDb, kMostVoicingDb);
    if (std::fabs(fundamentalError) > kSettledFundamentalDb / 2)
        v.fundamentalDb = std::clamp(v.fundamentalDb + kStep * fundamentalError, -kMostVoicingDb, kMostVoicingDb);
    // Falling 20 dB in the aimed time rather than the measured one asks this much more a second.
    const double faster = 20 / key.aimedFallSeconds - 20 / measured.decay.fallSeconds;
    // Where a note's first fall gives way to a slower after-sound close to 20 dB down, the
    // mark jumps between the two as the fall changes a little: each time it jumps across
    // the aim, the step halves, so the fall closes in on the jump.
    const bool above = measured.decay.fallSeconds > key.aimedFallSeconds;
    if (key.lastFallSeconds > 0 && (key.lastFallSeconds > key.aimedFallSeconds) != above) key.fallStep /= 2;
    key.lastFallSeconds = measured.decay.fallSeconds;
    if (std::max(fallRatio, 1 / fallRatio) > std::sqrt(kSettledFallRatio))
        v.fallDbPerSecond =
            std::clamp(v.fallDbPerSecond + key.fallStep * faster, -kMostFallDbPerSecond, kMostFallDbPerSecond);
}

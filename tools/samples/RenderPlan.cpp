#include "tools/samples/RenderPlan.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/samples/StretchTuning.h"

namespace {

constexpr double kSettledCents = 0.3;
constexpr double kSettledLevelDb = 0.5;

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
        plan.keys.push_back(key);
    }
    return plan;
}

void RenderPlan::write(std::FILE* file) const {
    for (const Key& key : keys)
        std::fprintf(file, "%s %d %.3f %.3f\n", key.fileName.c_str(), key.midiNote, key.retuneCents, key.peakDb);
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
    return unpitched == 0 && cents <= kSettledCents && levelDb <= kSettledLevelDb;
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
    for (size_t i = 0; i < keys.size(); ++i) {
        const double levelError = measured[i].envelope.levelDb - targets[i];
        miss.unpitched += measured[i].pitch.partials > 0 ? 0 : 1;
        const double centsError = measured[i].pitch.cents - StretchTuning::centsAt(keys[i].midiNote);
        miss.cents = std::max(miss.cents, std::fabs(centsError));
        miss.levelDb = std::max(miss.levelDb, std::fabs(levelError));
        next.keys[i].retuneCents -= centsError;
        next.keys[i].peakDb -= levelError;
    }
    return next;
}

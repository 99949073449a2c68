// The key samples' measuring tool that assets/samples/render.sh drives.
//   KeySampleTool keys               the 88 samples' file names and MIDI notes, one key a line
//   KeySampleTool measure DIR        pitch, loudness and attack of every key sample in DIR
//   KeySampleTool plan DIR PLAN      the plan DIR was rendered from, corrected by what DIR
//                                    measures, on standard output; exit status 0 when DIR
//                                    already meets it, 1 when another pass is needed
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/samples/KeySample.h"
#include "tools/samples/KeySampleMeter.h"
#include "tools/samples/RenderPlan.h"

namespace {

constexpr int kFailed = 2;

std::optional<KeySampleMeter::Measurement> measureFile(const std::string& path, const KeySample& key) {
    std::string problem;
    auto sound = MonoSound::decodeMp3(path, problem);
    if (!sound) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    return KeySampleMeter::measure(*sound, key.getEqualTemperedHz());
}

int listKeys() {
    for (const KeySample& key : KeySample::all()) std::printf("%s %d\n", key.fileName.c_str(), key.midiNote);
    return 0;
}

int measureFolder(const std::string& folder) {
    std::printf("%-9s %-4s %8s %3s %8s %8s %8s %8s\n", "file", "note", "cents", "k", "levelDb", "stepDb", "peakDb",
                "onsetMs");
    std::uintmax_t bytes = 0;
    std::optional<double> previousLevel;
    double largestStep = 0, worstCents = 0, latestOnset = 0, loudest = -1e9, softest = 1e9;
    for (const KeySample& key : KeySample::byPitch()) {
        const std::string path = folder + "/" + key.fileName;
        const auto m = measureFile(path, key);
        if (!m) return kFailed;
        bytes += std::filesystem::file_size(path);
        const double step = previousLevel ? m->envelope.levelDb - *previousLevel : 0;
        std::printf("%-9s %-4s %+8.2f %3d %8.2f %+8.2f %8.2f %8.3f\n", key.fileName.c_str(), key.getNoteName().c_str(),
                    m->pitch.cents, m->pitch.partials, m->envelope.levelDb, step, m->envelope.peakDb,
                    m->envelope.onsetMilliseconds);
        previousLevel = m->envelope.levelDb;
        largestStep = std::max(largestStep, std::fabs(step));
        worstCents = std::max(worstCents, std::fabs(m->pitch.cents));
        latestOnset = std::max(latestOnset, m->envelope.onsetMilliseconds);
        loudest = std::max(loudest, m->envelope.levelDb);
        softest = std::min(softest, m->envelope.levelDb);
    }
    std::printf(
        "worst pitch %.2f cents, levels %.2f..%.2f dB, largest neighbour step %.2f dB, latest onset %.3f ms, %ju "
        "bytes\n",
        worstCents, softest, loudest, largestStep, latestOnset, bytes);
    return 0;
}

int correctPlan(const std::string& folder, const std::string& planPath) {
    std::string problem;
    const auto plan = RenderPlan::read(planPath, problem);
    if (!plan) {
        std::fprintf(stderr, "%s: %s\n", planPath.c_str(), problem.c_str());
        return kFailed;
    }
    std::vector<KeySampleMeter::Measurement> measured;
    for (const RenderPlan::Key& key : plan->getKeys()) {
        const auto m = measureFile(folder + "/" + key.fileName, KeySample{key.fileName, key.midiNote});
        if (!m) return kFailed;
        measured.push_back(*m);
    }
    RenderPlan::Miss miss;
    plan->corrected(measured, miss).write(stdout);
    std::fprintf(stderr, "off the plan by at most %.2f cents and %.2f dB; %d keys without a pitch\n", miss.cents,
                 miss.levelDb, miss.unpitched);
    return miss.isSettled() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keys" && argc == 2) return listKeys();
    if (command == "measure" && argc == 3) return measureFolder(argv[2]);
    if (command == "plan" && argc == 4) return correctPlan(argv[2], argv[3]);
    std::fprintf(stderr, "usage: KeySampleTool keys | measure DIR | plan DIR PLAN\n");
    return kFailed;
}

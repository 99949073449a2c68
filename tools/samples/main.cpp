// The key samples' tool that assets/samples/render.sh drives.
//   KeySampleTool keys                 the 88 samples' file names and MIDI notes, one key a line
//   KeySampleTool shape RAW PLAN OUT   every key of PLAN from RAW/NAME.raw (fluidsynth's raw
//                                      stereo floats at 48 kHz) folded to mono, retuned, cut
//                                      and levelled into OUT/NAME.wav; the fold's figures on
//                                      standard output, one key a line
//   KeySampleTool measure DIR          pitch, loudness, colour and decay of every key sample in
//                                      DIR, and the largest differences between neighbours
//   KeySampleTool plan DIR PLAN        the plan DIR was rendered from, corrected by what DIR
//                                      measures, on standard output; exit status 0 when DIR
//                                      already meets it, 1 when another pass is needed
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/samples/ChannelFold.h"
#include "tools/samples/KeySample.h"
#include "tools/samples/KeySampleMeter.h"
#include "tools/samples/KeyShape.h"
#include "tools/samples/RenderPlan.h"
#include "tools/samples/Retune.h"
#include "tools/samples/StereoSound.h"
#include "tools/samples/StretchTuning.h"

namespace {

// Differs from the 1 that `plan` returns for another pass, so a calling script can tell a failure
// from an unfinished plan.
constexpr int kFailed = 2;
constexpr int kSampleRate = 48000;

// Runs on several threads at once, so it keeps its state local. A file that cannot be decoded is
// named on standard error and comes back as nullopt, leaving the caller to decide whether the rest
// is still of use.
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

// `work(i)` for i in 0..count-1 on every core; false when any returned false.
template <typename Work>
bool onEveryCore(std::size_t count, Work work) {
    // The shared counter hands each index to exactly one thread, so a thread with short items
    // simply takes more of them. Each thread stops on its first index at or past `count`; with a
    // count of 0 that is at once.
    std::atomic<std::size_t> next{0};
    // Goes from true to false and never back. A failure does not stop the other items, so one run
    // reports every bad file.
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    // hardware_concurrency() may return 0 when the number of cores is unknown; one thread must
    // still do the work.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++)
                if (!work(i)) ok = false;
        });
    // The threads hold references to `next`, `ok` and `work`, so all must end before this function
    // returns. Joining also makes what they wrote visible to the caller.
    for (std::thread& thread : threads) thread.join();
    return ok;
}

// Result i belongs to keys[i], whatever order the threads finish in. The vector has its full size
// beforehand and each worker writes just its own element, so no lock is needed. The overall
// verdict of onEveryCore is dropped because an empty element already shows which key failed.
std::vector<std::optional<KeySampleMeter::Measurement>> measureAll(const std::string& folder,
                                                                   const std::vector<KeySample>& keys) {
    std::vector<std::optional<KeySampleMeter::Measurement>> measured(keys.size());
    onEveryCore(keys.size(), [&](std::size_t i) {
        measured[i] = measureFile(folder + "/" + keys[i].fileName, keys[i]);
        return bool(measured[i]);
    });
    return measured;
}

// The most extreme value seen and the place it was seen, with its sign or direction kept for
// printing.
struct Worst {
    double value = 0;
    std::string where;

    // Keeps `candidate` when it lies farther from `neutral` than the worst so far (on a
    // log scale for ratios, so ×0.5 and ×2 weigh alike).
    void keep(double candidate, const std::string& at, bool ratio) {
        const auto distance = [&](double v) { return ratio ? std::fabs(std::log(v)) : std::fabs(v); };
        // An empty `where` means nothing is kept yet, so `at` must not be empty. The first
        // candidate has to be taken without comparing: for a ratio the initial 0 lies infinitely
        // far from 1 on the log scale, and nothing would ever replace it. After that, x0.8
        // (distance 0.223) beats x1.2 (0.182), and a tie keeps the earlier one.
        if (where.empty() || distance(candidate) > distance(value)) {
            value = candidate;
            where = at;
        }
    }
};

// Prints one row for each key, then the summaries. The keys must be in pitch order, because the
// row before is taken as the lower neighbour.
int measureFolder(const std::string& folder) {
    const std::vector<KeySample>& keys = KeySample::byPitch();
    const auto measured = measureAll(folder, keys);
    // Checked before any output: the loop below dereferences each measurement and that of the key
    // before it, so a single gap would leave no usable table.
    if (std::any_of(measured.begin(), measured.end(), [](const auto& m) { return !m; })) return kFailed;
    std::printf("%-9s %-4s %8s %8s %3s %8s %8s %8s %8s %9s %8s %7s %7s %7s %8s %8s\n", "file", "note", "cents",
                "offCurve", "k", "levelDb", "stepDb", "peakDb", "onsetMs", "centroid", "f1-f2dB", "fall20s", "tailDb",
                "seconds", "lateFall", "earlierFall");
    std::uintmax_t bytes = 0;
    Worst level, centroid, fundamental, fall, step, offCurve;
    // The extreme starting values give way to the first real measurement.
    double latestOnset = 0, shortestBass = 1e9, highestTail = -1e9, totalSeconds = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeySampleMeter::Measurement& m = *measured[i];
        const std::string path = folder + "/" + keys[i].fileName;
        bytes += std::filesystem::file_size(path);
        // Positive when the key is sharper than the curve: a pitch of +5 cents where the curve
        // asks for +3 gives +2.
        const double off = m.pitch.cents - StretchTuning::centsAt(keys[i].midiNote);
        const double length = m.seconds;
        totalSeconds += length;
        // The lowest key has no lower neighbour, so its row shows a step of 0.
        const double levelStep = i > 0 ? m.envelope.levelDb - measured[i - 1]->envelope.levelDb : 0;
        std::printf("%-9s %-4s %+8.2f %+8.2f %3d %8.2f %+8.2f %8.2f %8.3f %9.1f %+8.2f %7.2f %7.1f %7.2f %8.1f %8.1f\n",
                    keys[i].fileName.c_str(), keys[i].getNoteName().c_str(), m.pitch.cents, off, m.pitch.partials,
                    m.envelope.levelDb, levelStep, m.envelope.peakDb, m.envelope.onsetMilliseconds, m.colour.centroidHz,
                    m.colour.getFundamentalOverSecondDb(), m.decay.fallSeconds, m.decay.tailDb, length,
                    m.decay.lateFallDbPerSecond, m.decay.earlierFallDbPerSecond);
        offCurve.keep(off, keys[i].getNoteName(), false);
        latestOnset = std::max(latestOnset, m.envelope.onsetMilliseconds);
        highestTail = std::max(highestTail, m.decay.tailDb);
        // Notes 21 to 32 are A0 to G#1, the same bound as in leastSecondsOf.
        if (keys[i].midiNote < 33) shortestBass = std::min(shortestBass, length);
        // What stands above counts for every key; what follows compares pairs and starts with the
        // second key.
        if (i == 0) continue;
        // The lower key comes first. Ratios are then judged by their distance from 1 and
        // differences by their distance from 0, hence the flag given to each `keep`.
        const auto s = KeySampleMeter::NeighbourStep::between(*measured[i - 1], m);
        const std::string at = keys[i - 1].getNoteName() + "-" + keys[i].getNoteName();
        level.keep(levelStep, at, false);
        centroid.keep(s.centroidRatio, at, true);
        fundamental.keep(s.fundamentalOverSecondDb, at, false);
        fall.keep(s.fallRatio, at, true);
        step.keep(s.cents, at, false);
    }
    // A note that is not among the keys reads as 0 cents.
    const auto centsOf = [&](int note) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].midiNote == note) return measured[i]->pitch.cents;
        return 0.0;
    };
    std::printf(
        "neighbours at worst: level %+.2f dB (%s), centroid x%.2f (%s), fundamental-second %+.1f dB (%s), "
        "fall 20 dB x%.2f (%s), pitch %+.2f cents (%s)\n",
        level.value, level.where.c_str(), centroid.value, centroid.where.c_str(), fundamental.value,
        fundamental.where.c_str(), fall.value, fall.where.c_str(), step.value, step.where.c_str());
    std::printf("tuning: A0 %+.2f, A4 %+.2f, C8 %+.2f cents; farthest off the stretch curve %+.2f (%s)\n", centsOf(21),
                centsOf(69), centsOf(108), offCurve.value, offCurve.where.c_str());
    // The megabytes are worked out from the length at two bytes a frame, so 100 s give 9.6 MB; the
    // byte count at the end is the real size of the files on disk.
    std::printf(
        "length: shortest of A0-G#1 %.2f s, highest tail %.1f dB of the loudest window, %.1f s in all (%.1f MB as "
        "16-bit mono), latest onset %.3f ms, %ju bytes\n",
        shortestBass, highestTail, totalSeconds, totalSeconds * kSampleRate * 2 / 1e6, latestOnset, bytes);
    return 0;
}

// The lowest octave (A0 to G#1) rings at least this long, as a grand's longest strings do;
// every key at least as long as a pianist hears the top notes ring.
double leastSecondsOf(int midiNote) { return midiNote < 33 ? 20.0 : 2.0; }

// Takes each key of the plan through fold, voicing, retuning, shaping and writing, in parallel.
// The figures are printed only when every key succeeded; after a failure, the WAV files already
// written stay in the folder.
int shapeKeys(const std::string& rawFolder, const std::string& planPath, const std::string& outFolder) {
    std::string problem;
    const auto plan = RenderPlan::read(planPath, problem);
    if (!plan) {
        std::fprintf(stderr, "%s: %s\n", planPath.c_str(), problem.c_str());
        return kFailed;
    }
    const std::vector<RenderPlan::Key>& keys = plan->getKeys();
    // One slot for each key, so the report follows the plan's order and not the order in which
    // threads finish.
    std::vector<std::string> lines(keys.size());
    std::mutex errors;
    const bool ok = onEveryCore(keys.size(), [&](std::size_t i) {
        const RenderPlan::Key& key = keys[i];
        // The plan's file name without its ending names both the input and the output: x.mp3 is
        // made from x.raw and written as x.wav.
        const std::string name = std::filesystem::path(key.fileName).stem().string();
        std::string why;
        // Returns false so that one statement can both report the reason and mark the key as
        // failed.
        const auto fail = [&](const std::string& what) {
            std::lock_guard<std::mutex> lock(errors);
            std::fprintf(stderr, "%s: %s\n", key.fileName.c_str(), what.c_str());
            return false;
        };
        const auto stereo = StereoSound::readRawFloat(rawFolder + "/" + name + ".raw", kSampleRate, why);
        if (!stereo) return fail(why);
        const double hz = KeySample{key.fileName, key.midiNote}.getEqualTemperedHz();
        const ChannelFold::Result fold = ChannelFold::fold(*stereo, hz);
        KeyShape::Aim aim;
        aim.peakDb = key.peakDb;
        aim.leastSeconds = leastSecondsOf(key.midiNote);
        // Shared by the folded sound and the single channels below, so that the two differ by the
        // fold alone and their levels can be compared.
        const auto voiced = [&](const MonoSound& sound) {
            return Retune::byCents(key.voicing.applied(sound, hz), key.retuneCents);
        };
        const MonoSound retuned = voiced(fold.mono);
        const auto shaped = KeyShape::shape(retuned, aim, why);
        if (!shaped) return fail(why);
        if (!KeyShape::writeWav(*shaped, outFolder + "/" + name + ".wav")) return fail("cannot be written");
        // Taken from the retuned sound before shaping: a peak of -14.5 dB with a planned -6 dB
        // gives +8.5 dB.
        const double gainDb = key.peakDb - KeySampleMeter::measureEnvelope(retuned).peakDb;
        // Each channel as the mono sound was voiced and scaled, for the content test to
        // hold the sample to.
        double louderLevelDb = -1e9, louderFundamentalDb = -1e9;
        // The two maxima are independent, so level and fundamental may come from different
        // channels. A gain in decibels is simply added: -30 dB with +8.5 dB of gain counts as
        // -21.5 dB.
        for (const MonoSound& channel : stereo->channels) {
            const MonoSound alone = voiced(channel);
            const auto colour = KeySampleMeter::measureColour(alone, KeySampleMeter::measureEnvelope(alone), hz);
            louderLevelDb = std::max(louderLevelDb, colour.levelDb + gainDb);
            louderFundamentalDb = std::max(louderFundamentalDb, colour.fundamentalDb + gainDb);
        }
        char line[256];
        std::snprintf(line, sizeof line, "%s %d %d %d %.2f %.2f %.2f %.2f %.2f", key.fileName.c_str(), key.midiNote,
                      fold.angleDegrees, fold.lagFrames, fold.levelLossDb, fold.fundamentalLossDb, fold.plainMeanLossDb,
                      louderLevelDb, louderFundamentalDb);
        lines[i] = line;
        return true;
    });
    if (!ok) return kFailed;
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return 0;
}

// The corrected plan goes to standard output and the summary to standard error, so the output can
// be redirected straight into a new plan file.
int correctPlan(const std::string& folder, const std::string& planPath) {
    std::string problem;
    const auto plan = RenderPlan::read(planPath, problem);
    if (!plan) {
        std::fprintf(stderr, "%s: %s\n", planPath.c_str(), problem.c_str());
        return kFailed;
    }
    std::vector<KeySample> keys;
    // Kept in the plan's order, not by pitch, so that measurement i stands for key i of the plan
    // when `corrected` receives them.
    for (const RenderPlan::Key& key : plan->getKeys()) keys.push_back({key.fileName, key.midiNote});
    const auto measuredOrNot = measureAll(folder, keys);
    std::vector<KeySampleMeter::Measurement> measured;
    for (const auto& m : measuredOrNot) {
        // Leaves before anything reaches standard output, so a failed run writes no partial plan.
        if (!m) return kFailed;
        measured.push_back(*m);
    }
    RenderPlan::Miss miss;
    // `miss` is filled in by this call and holds nothing useful before it. The plan is written
    // even when it is already settled.
    plan->corrected(measured, miss).write(stdout);
    std::fprintf(stderr,
                 "off the plan by at most %.2f cents, %.2f dB of level, %.3f octaves of centroid, %.2f dB of "
                 "fundamental, x%.2f of fall; %d keys without a pitch\n",
                 miss.cents, miss.levelDb, miss.centroidOctaves, miss.fundamentalOverSecondDb, miss.fallRatio,
                 miss.unpitched);
    return miss.isSettled() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // Each command needs its exact number of arguments; anything else falls through to the usage
    // line and the failure status.
    if (command == "keys" && argc == 2) return listKeys();
    if (command == "shape" && argc == 5) return shapeKeys(argv[2], argv[3], argv[4]);
    if (command == "measure" && argc == 3) return measureFolder(argv[2]);
    if (command == "plan" && argc == 4) return correctPlan(argv[2], argv[3]);
    std::fprintf(stderr, "usage: KeySampleTool keys | shape RAW PLAN OUT | measure DIR | plan DIR PLAN\n");
    return kFailed;
}

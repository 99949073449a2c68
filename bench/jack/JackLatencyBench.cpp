// MIDI note on → the first frame of its sound, on one JACK server (the dummy driver,
// 48 kHz) at periods of 64, 128 and 256 frames, Glissando and FluidSynth one after the
// other, measured by the same client: it sends A4 at velocity 100, alone first, then
// 1,000 times 25 to 35 ms apart at random frames, each let go 10 ms later, to Glissando
// (offscreen, --audio jack, the damper on), then to FluidSynth (`fluidsynth -a jack -m
// jack`, reverb and chorus off, MuseScore General's grand, the piano Glissando's samples
// come from), and records each one's output frame by frame. Each onset is found where
// the first note's answer, heard alone, best fits what the note brought (findOnsets).
// At 64 frames Glissando's run ends with 128 of its voices sounding at once (88 keys
// held with the sustain pedal, 40 struck again) for 1.5 s. The periods the server
// missed are counted while Glissando is measured (underruns_measured), and by the
// program's latency report over its whole run, start-up included (underruns).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/JackProbe.h"
#include "tests/support/JackServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kNotes = 1000;
constexpr uint8_t kNote = 69;
constexpr uint8_t kVelocity = 100;
constexpr size_t kFitFrames = 240;  // 5 ms of each answer past the latest onset tried
// A note's sound, let go after 10 ms, as far as it matters; the first note is heard that
// long alone.
constexpr size_t kAnswerFrames = 3 * 48000 / 2;
constexpr double kAloneSeconds = 2;
constexpr double kRecordSeconds = kAloneSeconds + kNotes * 0.035 + 4;

std::string soundFont() {
    for (const char* path :
         {"/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/sounds/sf3/MuseScore_General_Full.sf3",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (fs::exists(path)) return path;
    return "";
}

// The onsets of the notes sent at `sent`, in order: each program answers every note the
// same way (one key, one velocity, let go after the same time), so its sound is the
// first note's answer, heard alone on silence, again at every onset, summed. The first
// onset is the first frame that is not silent; each later one is where that answer,
// added to those found before, best matches what was heard over the `within` frames
// after the note on and a little more (least squares): a new hammer on a string that
// still rings is hard to see in the sound, but the whole of its answer is not.
std::vector<long> findOnsets(const std::vector<float>& x, const std::vector<size_t>& sent, size_t within) {
    std::vector<long> onsets;
    std::vector<float> rest(x);  // what the answers found so far leave unexplained
    std::vector<float> answer;
    for (size_t from : sent) {
        const size_t span = within + kFitFrames;
        if (from + span + kAnswerFrames > x.size()) {
            onsets.push_back(-1);
            continue;
        }
        size_t onset = from;
        if (answer.empty()) {
            while (onset < from + within && std::abs(x[onset]) <= 1e-4f) ++onset;
            answer.assign(x.begin() + long(onset), x.begin() + long(onset + kAnswerFrames));
        } else {
            double best = -1;
            for (size_t at = from; at < from + within; ++at) {
                double misfit = 0;
                for (size_t t = from; t < from + span; ++t) {
                    const double e = rest[t] - (t >= at ? answer[t - at] : 0.0f);
                    misfit += e * e;
                }
                if (best < 0 || misfit < best) {
                    best = misfit;
                    onset = at;
                }
            }
        }
        for (size_t i = 0; i < answer.size(); ++i) rest[onset + i] -= answer[i];
        onsets.push_back(long(onset));
    }
    return onsets;
}

struct Spread {
    size_t count = 0;
    double median = 0, p99 = 0, max = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return {};
    auto rank = [&](double fraction) {
        size_t index = size_t(std::ceil(fraction * double(values.size())));
        return values[std::clamp<size_t>(index, 1, values.size()) - 1];
    };
    return {values.size(), rank(0.5), rank(0.99), values.back()};
}

void printSpread(const std::string& name, const Spread& spread, size_t expected) {
    std::printf("FIGURE %s.count %zu notes\n", name.c_str(), spread.count);
    std::printf("FIGURE %s.missed %zu notes\n", name.c_str(), expected - spread.count);
    std::printf("FIGURE %s.median %.4f ms\n", name.c_str(), spread.median);
    std::printf("FIGURE %s.p99 %.4f ms\n", name.c_str(), spread.p99);
    std::printf("FIGURE %s.max %.4f ms\n", name.c_str(), spread.max);
    std::printf("FIGURE %s.jitter %.4f ms\n", name.c_str(), spread.p99 - spread.median);
}

std::map<std::string, double> readReport(const fs::path& path) {
    std::map<std::string, double> figures;
    std::ifstream in(path);
    for (std::string word, name; in >> word;) {
        if (word == "FIGURE" && in >> name) in >> figures[name];
        in.ignore(1 << 20, '\n');
    }
    return figures;
}

bool waitFor(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The notes at random frames from `start`, and where each note on lies; at `voices`,
// the 128-voice stretch after them.
std::vector<JackProbe::Message> schedule(uint64_t start, bool voices, std::vector<uint64_t>& noteOns) {
    std::mt19937 random(29);
    std::uniform_int_distribution<uint64_t> gap(kRate * 25 / 1000, kRate * 35 / 1000);
    std::vector<JackProbe::Message> messages;
    uint64_t at = start;
    for (int i = 0; i <= kNotes; ++i, at += i == 1 ? uint64_t(kAloneSeconds * kRate) : gap(random)) {
        noteOns.push_back(at);
        messages.push_back({at, {0x90, kNote, kVelocity}});
        messages.push_back({at + kRate / 100, {0x80, kNote, 0}});
    }
    if (!voices) return messages;
    messages.push_back({at, {0xB0, 64, 127}});
    for (uint8_t note = 21; note <= 108; ++note) messages.push_back({at += 64, {0x90, note, 80}});
    for (uint8_t note = 21; note < 61; ++note) {
        messages.push_back({at += 64, {0x80, note, 0}});
        messages.push_back({at += 64, {0x90, note, 80}});
    }
    at += kRate * 3 / 2;
    messages.push_back({at, {0xB0, 123, 0}});
    messages.push_back({at + 64, {0xB0, 64, 0}});
    return messages;
}

// One program's answers to the notes, recorded by `probe` from `in_1`; false when it
// did not come up or the recording did not end.
bool record(JackProbe& probe, const std::string& output, bool voices, std::vector<size_t>& sent) {
    if (!JackServer::waitForPort(output, 60) || !JackServer::connect(output, probe.portName("in_1"))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<uint64_t> noteOns;
    const uint64_t first = probe.getFrameTime() + kRate / 4;
    probe.start(schedule(first + kRate / 4, voices, noteOns), first);
    for (uint64_t on : noteOns) sent.push_back(size_t(on - first));
    return probe.waitUntilDone(kRecordSeconds + 30);
}

void printLatencies(const std::string& name, const std::vector<float>& heard, const std::vector<size_t>& sent) {
    const std::vector<long> onsets = findOnsets(heard, sent, size_t(kRate) / 50);
    std::vector<double> latencies;
    for (size_t i = 1; i < sent.size(); ++i)
        if (onsets[i] >= 0) latencies.push_back(1000.0 * double(size_t(onsets[i]) - sent[i]) / kRate);
    printSpread(name, spreadOf(latencies), sent.size() - 1);
}

// Glissando first, then FluidSynth, on one server at `period`, measured by one probe.
bool measure(int period, const fs::path& folder, const std::string& font) {
    JackServer server;
    if (!server.start(folder.string(), kRate, period, "glissando-bench-")) {
        std::fprintf(stderr, "no JACK server: %s\n", server.getLog().c_str());
        return false;
    }
    const std::string prefix = "period_" + std::to_string(period) + ".";
    const fs::path data = folder / ("data-" + std::to_string(period));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "settings.xml") << "<?xml version=\"1.0\"?>\n<preferences>\n"
                                            "  <entry key=\"damper\" type=\"bool\">true</entry>\n</preferences>\n";
    std::ofstream(folder / "script.txt") << "waitfor SingleLayer\nwait 0.5\ndown 0 170 100\nwait 0.05\nup 0 170 100\n"
                                            "wait 600\nquit\n";
    const fs::path report = folder / ("report-" + std::to_string(period) + ".txt");
    const size_t recordFrames = size_t(kRecordSeconds * kRate);
    {
        JackProbe probe;
        ChildProcess program;
        std::vector<size_t> sent;
        if (!probe.open("probe", 1, recordFrames) ||
            !program.start({GLISSANDO_PROGRAM, "--offscreen", "--script", (folder / "script.txt").string(),
                            "--data-dir", data.string(), "--audio", "jack", "--no-connect", "--midi", "--midi-in",
                            "probe:midi_out", "--midi-out", "probe:midi_in", "--latency-report", report.string()},
                           (folder / ("glissando-" + std::to_string(period) + ".log")).string()) ||
            !waitFor([&] { return probe.getMidiInCount() > 0; }, 60) ||
            !record(probe, "Glissando:out_L", period == 64, sent)) {
            std::fprintf(stderr, "Glissando did not come up or answer at %d frames\n", period);
            return false;
        }
        program.stop();
        printLatencies(prefix + "glissando.midi_to_sound", probe.getRecording(0), sent);
        std::printf("FIGURE %sglissando.late_messages %zu messages\n", prefix.c_str(), probe.getLateCount());
        std::printf("FIGURE %sglissando.underruns_measured %zu periods\n", prefix.c_str(), probe.getUnderrunCount());
    }
    {
        JackProbe probe;
        ChildProcess synth;
        std::vector<size_t> sent;
        if (!probe.open("probe", 1, recordFrames) ||
            !synth.start({"fluidsynth", "-a", "jack", "-m", "jack", "-i", "-s", "-g", "1", "-R", "0", "-C", "0", "-o",
                          "audio.jack.autoconnect=0", "-o", "midi.autoconnect=0", font},
                         (folder / "fluidsynth.log").string()) ||
            !JackServer::waitForPort("fluidsynth-midi:midi_00", 60) ||
            !JackServer::connect(probe.portName("midi_out"), "fluidsynth-midi:midi_00") ||
            !record(probe, "fluidsynth-midi:left", false, sent)) {
            std::fprintf(stderr, "FluidSynth did not come up or answer at %d frames\n", period);
            return false;
        }
        synth.stop();
        printLatencies(prefix + "fluidsynth.midi_to_sound", probe.getRecording(0), sent);
    }
    const std::map<std::string, double> figures = readReport(report);
    auto underruns = figures.find("audio.underruns");
    std::printf("FIGURE %sglissando.underruns %.0f periods\n", prefix.c_str(),
                underruns != figures.end() ? underruns->second : -1.0);
    std::printf("FIGURE %speriod_ms %.4f ms\n", prefix.c_str(), 1000.0 * period / kRate);
    return underruns != figures.end();
}

}  // namespace

int main() {
    const std::string font = soundFont();
    if (font.empty()) {
        std::fprintf(stderr, "no piano soundfont: install musescore-general-soundfont or fluid-soundfont-gm\n");
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("glissando-jack-latency-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::printf("Glissando and FluidSynth (%s) on one JACK server, %d notes a period\n", font.c_str(), kNotes);
    for (int period : {64, 128, 256})
        if (!measure(period, folder, font)) return 1;
    fs::remove_all(folder);
    return 0;
}

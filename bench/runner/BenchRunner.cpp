// Runs every benchmark program the build lists, one after another, and prints one table
// of the figures that matter against their goals. Google Benchmark programs report
// through their JSON output; the others print "FIGURE name value unit" lines. Every
// figure collected is also written to figures.txt in the results folder.
//
//   bench_runner MANIFEST RESULTS_FOLDER
//
// The manifest has one program a line: "gbench|figures NAME PATH".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// POSIX leaves it to the program to declare environ; runProgram hands it to the child processes.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A number as the program reported it. The unit may be empty, and conversion waits until lookUp is
// asked for a certain unit.
struct Figure {
    double value = 0;
    std::string unit;
};
// Keyed "program:figure".
using Figures = std::map<std::string, Figure>;

// One manifest line. The flag decides both the extra arguments a program is started with and which
// reader collects its figures.
struct Program {
    bool googleBenchmark = false;
    std::string name;
    std::string path;
};

// --- running ---------------------------------------------------------------------------

std::vector<Program> readManifest(const std::string& path) {
    std::vector<Program> programs;
    std::ifstream in(path);
    // Words are split at whitespace, so neither name nor path may contain a space. A kind other
    // than "gbench" is treated as a program that prints FIGURE lines.
    for (std::string kind, name, file; in >> kind >> name >> file;) programs.push_back({kind == "gbench", name, file});
    return programs;
}

// Stdout to NAME.out, stderr to NAME.log; true when the program exits with 0.
bool runProgram(const Program& program, const fs::path& results) {
    std::vector<std::string> args{program.path};
    if (program.googleBenchmark) {
        // The JSON goes to its own file, apart from the console table that lands in NAME.out, so
        // readGoogleBenchmark gets nothing but the report.
        args.push_back("--benchmark_out=" + (results / (program.name + ".json")).string());
        args.emplace_back("--benchmark_out_format=json");
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must not grow or change from here until the
    // program has been spawned.
    for (std::string& arg : args) argv.push_back(arg.data());
    // The argument list has to end with a null pointer; posix_spawn takes no count.
    argv.push_back(nullptr);
    const std::string out = (results / (program.name + ".out")).string();
    const std::string log = (results / (program.name + ".log")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child, so the runner's own output is untouched. O_TRUNC drops what
    // an earlier run left under the same name.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno. It takes the path as it
    // stands, without searching PATH, and environ carries the SDL driver settings made in
    // runBenchmarks.
    const int spawned = posix_spawn(&child, program.path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(child, &status, 0);
    // A program killed by a signal has no exit status of its own, so WIFEXITED is false and it
    // counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- reading figures -------------------------------------------------------------------

void readFigureLines(const Program& program, const fs::path& file, Figures& figures) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag, name, unit;
        double value = 0;
        // Other output is skipped, since the line needs the tag, a name and a number. In
        // audio_figures, "FIGURE player_latency.median 3.2 ms" is stored as
        // "audio_figures:player_latency.median".
        if (words >> tag >> name >> value && tag == "FIGURE") {
            // The unit is optional: without one it stays empty, and lookUp then finds the figure
            // only when asked for an empty unit.
            words >> unit;
            figures[program.name + ":" + name] = {value, unit};
        }
    }
}

// A counter named like "p99_ms" carries its unit in its name.
std::string unitOfCounter(const std::string& counter) {
    for (const char* unit : {"ns", "us", "ms", "s"}) {
        // The underscore belongs to the suffix, so "p99_ms" matches "_ms" and cannot be taken for
        // seconds; the order of the units therefore does not matter. A name like "draw_calls"
        // matches none and gets no unit.
        const std::string suffix = std::string("_") + unit;
        if (counter.size() > suffix.size() && counter.ends_with(suffix)) return unit;
    }
    return "";
}

void readGoogleBenchmark(const Program& program, const fs::path& file, Figures& figures) {
    std::ifstream in(file);
    // With exceptions turned off, an absent or cut-off report gives a discarded value, and the
    // program adds no figures instead of ending the whole run.
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) return;
    // Numbers that describe how the benchmark ran, not what it measured; they sit beside the
    // counters in the same JSON object.
    static const std::vector<std::string> kNotCounters{
        "family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads", "iterations"};
    for (const nlohmann::json& run : report["benchmarks"]) {
        // Aggregates such as means over repetitions, and runs that reported an error, are left
        // out. Several repetitions of one benchmark share a key, so the last one stays.
        if (run.value("run_type", "") != "iteration" || run.value("error_occurred", false)) continue;
        // The benchmark's arguments are part of its name, giving keys like
        // "record_list_bench:BM_OpenRecordList/recordings:500.real_time". The table's names have
        // to match them letter for letter.
        const std::string prefix = program.name + ":" + run.value("name", "") + ".";
        const std::string timeUnit = run.value("time_unit", "ns");
        for (const auto& [key, value] : run.items()) {
            if (!value.is_number() || std::find(kNotCounters.begin(), kNotCounters.end(), key) != kNotCounters.end())
                continue;
            // The two times are in the run's time_unit; a counter has no unit field, so its name
            // has to tell.
            const bool time = key == "real_time" || key == "cpu_time";
            figures[prefix + key] = {value.get<double>(), time ? timeUnit : unitOfCounter(key)};
        }
    }
}

// --- the table -------------------------------------------------------------------------

std::optional<double> secondsPer(const std::string& unit) {
    // Only units of time convert. For "MB", "%" or "periods" the result is empty, which lookUp
    // turns into no value.
    static const std::map<std::string, double> scale{{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1}};
    auto it = scale.find(unit);
    if (it == scale.end()) return std::nullopt;
    return it->second;
}

// The figure in `unit`; nothing when it is missing or in a unit that does not convert.
std::optional<double> lookUp(const Figures& figures, const std::string& name, const std::string& unit) {
    auto it = figures.find(name);
    if (it == figures.end()) return std::nullopt;
    const Figure& figure = it->second;
    // Equal units are settled before any conversion, which is what lets "MB", "%" and "Hz" through
    // although they have no scale.
    if (figure.unit == unit) return figure.value;
    std::optional<double> from = secondsPer(figure.unit), to = secondsPer(unit);
    if (!from || !to) return std::nullopt;
    // Goes through seconds: 850 ns asked for in "us" is 850 * 1e-9 / 1e-6 = 0.85.
    return figure.value * *from / *to;
}

// Three significant digits, without an exponent.
std::string format(double value) {
    char text[32];
    // From 100 upwards whole numbers are printed, because %.3g would turn 1234 into 1.23e+03.
    // Below that, 16.68 becomes 16.7.
    std::snprintf(text, sizeof text, std::fabs(value) >= 100 ? "%.0f" : "%.3g", value);
    return text;
}

// For display only: figures and lookups keep the plain "us", which is what secondsPer knows.
std::string shown(const std::string& unit) { return unit == "us" ? "µs" : unit; }

// One line of the table, described before any value is known. The typical and spread fields hold
// names of figures, which cell and verdict look up; bound, goal and limit are functions because
// some of them depend on other measured figures.
struct Row {
    std::string what;
    // Both cells are shown in this unit, and the bound is a number in it too.
    std::string unit;
    std::string typical;  // the median, or a Google Benchmark mean
    std::string spread;   // the p99 or the worst run; may be empty
    // Picks the figure verdict compares with the bound: the spread when true, otherwise the
    // typical value.
    bool judgedOnSpread = false;
    // The bound the judged value must not exceed, with its wording; none for a row
    // shown for comparison only.
    std::function<std::optional<double>(const Figures&)> bound;
    // Unlike bound, goal and limit must be set in every row: table calls them unchecked, and an
    // empty std::function throws.
    std::function<std::string(const Figures&)> goal;
    std::function<std::string(const Figures&)> limit;
    // A bare pointer, so it has to point at text that outlives the row, such as a literal.
    const char* typicalNote = "";  // e.g. " (mean)"
    const char* spreadNote = "";   // e.g. " (worst of 9)"
};

// A fixed bound in the same shape as a computed one, so verdict need not tell them apart.
std::function<std::optional<double>(const Figures&)> atMost(double value) {
    return [value](const Figures&) { return std::optional(value); };
}
// The counterpart of atMost for the goal and limit columns: wording that ignores the figures.
std::function<std::string(const Figures&)> text(std::string words) {
    return [words = std::move(words)](const Figures&) { return words; };
}

// Some of these are whole figure names, like the period ones; others are beginnings that tableRows
// completes. A name that matches nothing collected does no harm beyond a "not measured" cell.
constexpr const char* kLatency = "program_latency_bench:input_to_first_mix";
constexpr const char* kPeriodMs = "program_latency_bench:audio.period_ms";
constexpr const char* kLatency128 = "program_latency_bench:period_128.input_to_first_mix";
constexpr const char* kPeriod128Ms = "program_latency_bench:period_128.audio.period_ms";
constexpr const char* kJackTouch = "program_latency_bench:jack_64.input_to_first_mix";
constexpr const char* kJackMidi = "jack_latency_bench:period_";
constexpr const char* kList = "record_list_bench:BM_OpenRecordList/recordings:";
constexpr const char* kKeyboard = "keyboard_bench:";
constexpr const char* kPlay = "play_screen_bench:playScreenFrame/screen:";
constexpr const char* kWindowStart = "app_window_start_bench:";
constexpr const char* kScrolling = "play_screen_bench:scrollingScreenFrame/screen:";

std::string periodText(const Figures& figures, const char* name, double plusMs) {
    // With a 256-frame period at 48 kHz, 5.33 ms, and plusMs 1, the text is "6.33 ms". Callers use
    // plusMs to print the same allowance their bound adds.
    std::optional<double> period = lookUp(figures, name, "ms");
    return period ? format(*period + plusMs) + " ms" : "not measured";
}

// MIDI note on → sound on one JACK server, Glissando against FluidSynth, per period.
void addJackRows(std::vector<Row>& rows) {
    // Each period adds three rows: Glissando, FluidSynth for comparison, and Glissando's jitter.
    // The names are copied into the lambdas, since the rows are used long after these locals are
    // gone.
    for (const std::string period : {"64", "128", "256"}) {
        const std::string p = std::string(kJackMidi) + period + ".";
        const std::string ours = p + "glissando.midi_to_sound.", theirs = p + "fluidsynth.midi_to_sound.";
        const std::string periodMs = p + "period_ms";
        rows.push_back(
            {"MIDI note on → first frame of its sound, Glissando on JACK, " + period +
                 "-frame period (1,000 notes at random frames, 48 kHz)",
             "ms", ours + "median", ours + "p99", true,
             [=](const Figures& f) -> std::optional<double> {
                 std::optional<double> fluid = lookUp(f, theirs + "p99", "ms"), length = lookUp(f, periodMs, "ms");
                 if (!fluid || !length) return std::nullopt;
                 // The stricter of two bounds wins. At 64 frames and 48 kHz a period is 1.33 ms,
                 // so the cap is 1.43 ms unless FluidSynth's p99 is lower. If either figure is
                 // missing, the verdict is "not measured".
                 return std::min(*fluid, *length + 0.1);
             },
             [=](const Figures& f) {
                 return "p99 ≤ FluidSynth's and ≤ one period + 0.1 ms (" + periodText(f, periodMs.c_str(), 0.1) + ")";
             },
             [=](const Figures& f) {
                 return "one period (" + periodText(f, periodMs.c_str(), 0) +
                        "): the probe hears it a "
                        "period later";
             }});
        // The null bound gives this row a dash instead of a verdict.
        rows.push_back({"the same, FluidSynth on the same server (MuseScore General, reverb and chorus off)", "ms",
                        theirs + "median", theirs + "p99", true, nullptr, text("— (for comparison)"),
                        [=](const Figures& f) { return "one period (" + periodText(f, periodMs.c_str(), 0) + ")"; }});
        // Jitter is a single figure, so the spread stays empty and the typical value is judged.
        rows.push_back({"Glissando's jitter on JACK (p99 − median), " + period + "-frame period", "ms", ours + "jitter",
                        "", false, atMost(0.05), text("≤ 0.05 ms"), text("—")});
    }
    // Added once, after the loop, as it concerns the 64-frame run alone. A bound of 0 means a
    // single missed period counts as a miss.
    rows.push_back(
        {"periods the JACK server missed at 64 frames while Glissando was measured, 1,000 notes and then "
         "128 voices sounding for 1.5 s",
         "periods", std::string(kJackMidi) + "64.glissando.underruns_measured", "", false, atMost(0), text("none"),
         text("—")});
}

std::vector<Row> tableRows() {
    // Rows are printed in the order they are added, and wordings such as "the same" lean on the
    // row above, so moving one can change what it says.
    std::vector<Row> rows;
    rows.push_back(
        {"input arrival → sample's first frame mixed, 1,000 scripted presses at random moments within "
         "frames (the program offscreen, dummy driver, 48 kHz, 256-frame period)",
         "ms", std::string(kLatency) + ".median", std::string(kLatency) + ".p99", true,
         [](const Figures& f) -> std::optional<double> {
             std::optional<double> period = lookUp(f, kPeriodMs, "ms");
             if (!period) return std::nullopt;
             // The bound follows the measured period instead of a fixed number: 256 frames at 48
             // kHz last 5.33 ms, which allows 6.33 ms.
             return *period + 1;
         },
         [](const Figures& f) { return "p99 ≤ one period + 1 ms (" + periodText(f, kPeriodMs, 1) + ")"; },
         [](const Figures& f) {
             return "one output period (" + periodText(f, kPeriodMs, 0) + "): a sound cannot start sooner";
         }});
    // At 48 kHz, 128 frames last 2.67 ms, so the fixed 3.7 ms leaves about 1 ms on top, much like
    // the row before.
    rows.push_back({"the same at a 128-frame period (--audio-period 128)", "ms", std::string(kLatency128) + ".median",
                    std::string(kLatency128) + ".p99", true, atMost(3.7), text("p99 ≤ 3.7 ms"),
                    [](const Figures& f) { return "one output period (" + periodText(f, kPeriod128Ms, 0) + ")"; }});
    rows.push_back({"the same, the sound player alone (in-process, nothing else on the main thread)", "ms",
                    "audio_figures:player_latency.median", "audio_figures:player_latency.p99", true, nullptr,
                    text("— (for comparison)"), [](const Figures& f) {
                        return "one output period (" + periodText(f, "audio_figures:audio.period_ms", 0) + ")";
                    }});
    rows.push_back(
        {"input arrival → sample's first frame on the JACK output (--audio jack, 48 kHz, 64-frame "
         "period)",
         "ms", std::string(kJackTouch) + ".median", std::string(kJackTouch) + ".p99", true, atMost(2.5),
         text("p99 ≤ 2.5 ms"), [](const Figures& f) {
             return "one period (" + periodText(f, "program_latency_bench:jack_64.audio.period_ms", 0) + ")";
         }});
    addJackRows(rows);
    // Written as text because each count becomes part of a figure's name, as in
    // "callback_cost.16_voices.p99".
    for (const char* voices : {"1", "16", "64", "128"}) {
        const std::string name = std::string("audio_figures:callback_cost.") + voices + "_voices.";
        rows.push_back(
            {std::string("audio callback cost, ") + voices + " voices sounding at full level, limiter included", "%",
             name + "median", name + "p99", true, atMost(2), text("p99 ≤ 2 % of the period"), [](const Figures& f) {
                 return "the period (" + periodText(f, "audio_figures:audio.period_ms", 0) + ")";
             }});
    }
    rows.push_back(
        {"audio callback cost, 128 voices low-passed (soft presses), limiter included", "%",
         "audio_figures:callback_cost.128_voices_low_passed.median",
         "audio_figures:callback_cost.128_voices_low_passed.p99", true, atMost(2), text("p99 ≤ 2 % of the period"),
         [](const Figures& f) { return "the period (" + periodText(f, "audio_figures:audio.period_ms", 0) + ")"; }});
    const std::pair<const char*, const char*> touches[] = {
        {"one touch began on the 88-key layer (the last key scanned)", "touchBeganOnLastKeyScanned"},
        {"one touch moved, holding its key", "touchMovedHolding"},
        {"one touch moved, sliding onto the next key", "touchMovedSliding"},
        {"one touch ended", "touchEnded"},
    };
    for (auto [what, bench] : touches) {
        // Google Benchmark appends "/manual_time" to the name of a benchmark that times itself, so
        // it belongs to the key.
        const std::string name = std::string(kKeyboard) + bench + "/manual_time.";
        // The counters are in nanoseconds and lookUp converts them to the row's microseconds. The
        // median is judged here; the p99 is shown but has no say.
        rows.push_back(
            {what, "us", name + "p50_ns", name + "p99_ns", false, atMost(2), text("median ≤ 2 µs"), text("—")});
    }
    // Built as a named variable because the notes come last in Row and are set after the braces;
    // the same is done for the later rows that carry a note.
    Row mutedLog{"a debug line while debug lines are off (what a key's \"break\" line costs)",
                 "ns",
                 "stage_bench:mutedLogLine.cpu_time",
                 "",
                 false,
                 atMost(10),
                 text("≤ 10 ns: the level check alone"),
                 text("—")};
    mutedLog.typicalNote = " (mean)";
    rows.push_back(mutedLog);
    // The second value is the screen's number in the benchmark argument, so it ends up in the
    // figure's name.
    const std::pair<const char*, const char*> screens[] = {{"duel", "0"}, {"single", "1"}, {"double", "2"}};
    for (auto [screen, index] : screens) {
        // For the duel screen this gives "play_screen_bench:playScreenFrame/screen:0/drawn:1.", to
        // which p50_ms and p99_ms are added.
        const std::string name = std::string(kPlay) + index + "/drawn:1.";
        rows.push_back({std::string("frame cost, ") + screen + " screen, 10 fingers down, offscreen software renderer",
                        "ms", name + "p50_ms", name + "p99_ms", true, atMost(3), text("p99 ≤ 3 ms"),
                        text("16.7 ms frame budget at 60 fps")});
    }
    for (auto [screen, index] : screens) {
        const std::string name = std::string(kScrolling) + index + ".";
        rows.push_back(
            {std::string("the same, ") + screen + " screen, its keyboards a pixel to the side each frame (all redrawn)",
             "ms", name + "p50_ms", name + "p99_ms", true, nullptr, text("— (for comparison)"),
             text("16.7 ms frame budget at 60 fps")});
    }
    for (auto [screen, index] : screens) {
        // The same benchmark as the drawn frames, told apart by its drawn:0 argument.
        const std::string name = std::string(kPlay) + index + "/drawn:0.";
        rows.push_back({std::string("frame cost without drawing (dispatch, scheduler, actions), ") + screen + " screen",
                        "ms", name + "p50_ms", name + "p99_ms", true, atMost(0.5), text("p99 ≤ 0.5 ms"),
                        text("16.7 ms")});
    }
    // The second figure is the slowest run, not a p99, so the note set below says so in the cell.
    // The median is what is judged.
    Row loading{"process start → first frame of the loading scene, drawn (JVM included)",
                "ms",
                "app_startup_bench:loading_frame.median",
                "app_startup_bench:loading_frame.max",
                false,
                atMost(250),
                text("median ≤ 250 ms"),
                text("—")};
    loading.spreadNote = " (worst run)";
    rows.push_back(loading);
    // Nothing is subtracted here: the figure is shown and judged as the startup benchmark reports
    // it.
    Row play{"process start → first frame of the play screen, less the fixed 2.0 s pause",
             "ms",
             "app_startup_bench:play_frame.median",
             "app_startup_bench:play_frame.max",
             false,
             atMost(400),
             text("median ≤ 400 ms"),
             text("—")};
    play.spreadNote = " (worst run)";
    rows.push_back(play);
    Row window{"process start → first frame in a window (Xvfb): the loading picture on screen",
               "ms",
               std::string(kWindowStart) + "first_frame.median",
               std::string(kWindowStart) + "first_frame.max",
               false,
               atMost(120),
               text("median ≤ 120 ms"),
               [](const Figures& f) {
                   // The limit is itself a measured figure, looked up when the table is printed;
                   // if it is missing, the cell says so and the verdict is unaffected.
                   std::optional<double> mapped = lookUp(f, std::string(kWindowStart) + "window_mapped.median", "ms");
                   return "the window mapped (" + (mapped ? format(*mapped) + " ms" : "not measured") +
                          "): no frame shows sooner";
               }};
    window.spreadNote = " (worst run)";
    rows.push_back(window);
    // "MB" does not convert, so the memory benchmark has to report in exactly this unit or the
    // cell reads "not measured".
    rows.push_back({"peak resident memory, all 88 samples loaded, double screen", "MB",
                    "app_memory_bench:peak_resident_memory", "", false, atMost(160), text("≤ 160 MB"), text("—")});
    rows.push_back({"the same in a window (Xvfb, no GPU driver)", "MB", "app_memory_bench:window_peak_resident_memory",
                    "", false, atMost(160), text("≤ 160 MB"), text("—")});
    Row list{"opening the recordings list with 500 recordings, to its first frame",
             "ms",
             std::string(kList) + "500.real_time",
             "",
             false,
             atMost(150),
             text("≤ 150 ms"),
             text("—")};
    list.typicalNote = " (mean)";
    rows.push_back(list);
    Row longList{"the same with 10,000 recordings",
                 "ms",
                 std::string(kList) + "10000.real_time",
                 "",
                 false,
                 [](const Figures& f) -> std::optional<double> {
                     std::optional<double> five = lookUp(f, std::string(kList) + "500.real_time", "ms");
                     if (!five) return std::nullopt;
                     // Guards against time growing with the list: if 500 recordings take 40 ms,
                     // 10,000 may take 80 ms; at 90 ms the flat limit of 150 ms applies.
                     return std::min(150.0, 2 * *five);
                 },
                 [](const Figures& f) {
                     // Repeats the lookup made in the bound, so a change to the factor has to be
                     // made in both places.
                     std::optional<double> five = lookUp(f, std::string(kList) + "500.real_time", "ms");
                     return "≤ 150 ms and ≤ 2 × the 500 figure (" +
                            (five ? format(2 * *five) + " ms" : "not measured") + ")";
                 },
                 text("—")};
    longList.typicalNote = " (mean)";
    rows.push_back(longList);
    // Nanosecond counters shown in milliseconds: the bound of 0.2 ms equals 200,000 ns.
    rows.push_back(
        {"a preference setter, time on the main thread (the write and its fsync on the store's writer thread)", "ms",
         std::string(kKeyboard) + "preferenceSetter/manual_time.p50_ns",
         std::string(kKeyboard) + "preferenceSetter/manual_time.p99_ns", true, atMost(0.2), text("p99 ≤ 0.2 ms"),
         text("16.7 ms frame budget")});
    return rows;
}

std::string cell(const Figures& figures, const std::string& name, const std::string& unit, const char* note) {
    // A dash means the row has no such figure by design, while "not measured" means one was
    // expected but is missing or in a unit that does not convert.
    if (name.empty()) return "—";
    std::optional<double> value = lookUp(figures, name, unit);
    return value ? format(*value) + " " + shown(unit) + note : "not measured";
}

std::string verdict(const Row& row, const Figures& figures) {
    // Checked before any lookup, so a row for comparison gets a dash even when its figures are
    // missing.
    if (!row.bound) return "—";
    std::optional<double> judged = lookUp(figures, row.judgedOnSpread ? row.spread : row.typical, row.unit);
    std::optional<double> bound = row.bound(figures);
    if (!judged || !bound) return "not measured";
    // Reaching the bound exactly still counts as met, which the row with a bound of 0 depends on.
    return *judged <= *bound ? "met" : "**missed**";
}

std::string table(const Figures& figures) {
    std::ostringstream out;
    // A Markdown table; the last column, with the verdict, has an empty heading. A "|" inside a
    // cell's text would split it into two columns.
    out << "| figure | median | p99 | goal | limit it is held against | |\n|---|---|---|---|---|---|\n";
    // A row stays in the table when its program failed or never ran; its cells then say "not
    // measured".
    for (const Row& row : tableRows())
        out << "| " << row.what << " | " << cell(figures, row.typical, row.unit, row.typicalNote) << " | "
            << cell(figures, row.spread, row.unit, row.spreadNote) << " | " << row.goal(figures) << " | "
            << row.limit(figures) << " | " << verdict(row, figures) << " |\n";
    return out.str();
}

std::string deviceLine(const Figures& figures) {
    const std::string p = "program_latency_bench:audio.";
    // None of these three units is a time, so each must match the reported unit exactly. One
    // missing figure replaces the whole line.
    std::optional<double> rate = lookUp(figures, p + "sample_rate", "Hz"),
                          period = lookUp(figures, p + "period", "frames"),
                          queued = lookUp(figures, p + "queued_periods", "periods");
    if (!rate || !period || !queued) return "Sound device of the latency run: not measured.\n";
    std::ostringstream out;
    out << "Sound device of the latency run: " << *rate << " Hz, output period " << *period << " frames ("
        << periodText(figures, kPeriodMs, 0) << "), " << *queued << " queued period(s).\n";
    return out.str();
}

// Returns 2 for wrong arguments, 1 when a program failed and 0 otherwise. A missed goal shows in
// the table but does not change the result.
int runBenchmarks(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_runner MANIFEST RESULTS_FOLDER\n");
        return 2;
    }
    // Made absolute before the working directory changes below; a relative folder would afterwards
    // be looked for inside itself.
    const fs::path results = fs::absolute(argv[2]);
    fs::create_directories(results);
    // Benchmarks that write files write them here; sound and windows stay virtual.
    fs::current_path(results);
    // The final 0 keeps a value already set, so a caller can choose another driver. The programs
    // started later inherit both settings.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe): no thread runs yet
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe)

    Figures figures;
    std::vector<std::string> failed;
    for (const Program& program : readManifest(argv[1])) {
        std::printf("bench: %-24s ", program.name.c_str());
        // The line has no newline yet, so without the flush the name might not appear until the
        // program has finished.
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = runProgram(program, results);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s (%.0f s)\n", ok ? "done" : "FAILED", seconds);
        if (!ok) failed.push_back(program.name);
        // Figures are read even from a program that failed, so what it managed to write still
        // reaches the table and figures.txt.
        if (program.googleBenchmark)
            readGoogleBenchmark(program, results / (program.name + ".json"), figures);
        else
            readFigureLines(program, results / (program.name + ".out"), figures);
    }

    // The map keeps the figures sorted by name, so files from two runs line up when compared.
    // Lines look like those the programs print, but with the program's name in front of the
    // figure's.
    std::ofstream all(results / "figures.txt");
    for (const auto& [name, figure] : figures)
        all << "FIGURE " << name << ' ' << figure.value << ' ' << figure.unit << '\n';
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::ostringstream report;
    report << "Measured " << date << " on " << sysconf(_SC_NPROCESSORS_ONLN) << " cores, Release build.\n\n"
           << table(figures) << '\n'
           << deviceLine(figures);
    // The temporary stream is flushed and closed at the end of this statement, so table.md is
    // complete before the same text goes to the console.
    std::ofstream(results / "table.md") << report.str();
    std::printf("\n%s", report.str().c_str());
    for (const std::string& name : failed)
        std::printf("%s failed: see %s\n", name.c_str(), (results / (name + ".log")).c_str());
    std::printf("Every figure: %s\n", (results / "figures.txt").c_str());
    // One failing program does not stop the others; it is remembered and makes the runner's own
    // exit code 1.
    return failed.empty() ? 0 : 1;
}

}  // namespace

// A folder that cannot be made or a manifest that cannot be read ends the run with its reason.
int main(int argc, char** argv) {
    // create_directories and current_path throw on failure. Catching here turns that into one line
    // on stderr and exit code 1 instead of an abort.
    try {
        return runBenchmarks(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_runner: %s\n", e.what());
        return 1;
    }
}

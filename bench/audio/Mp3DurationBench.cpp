// How long reading the length of a 10-minute recording takes: from its Info header
// (what the recorder writes) and, for a file without one, by walking its frames.
#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/audio/ToneEncoder.h"
#include "host/desktop/media/Mp3Duration.h"

namespace {

constexpr int kSeconds = 600;
constexpr int kRate = kToneRate;

// Encodes ten minutes of a tone once; later runs reuse the file.
std::string tenMinuteRecording(bool infoHeader) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "glissando-bench";
    std::filesystem::create_directories(folder);
    std::string path = (folder / (infoHeader ? "ten-minutes.mp3" : "ten-minutes-bare.mp3")).string();
    // An existing file is taken as complete, which holds because this name is given only by the
    // rename at the end.
    if (std::filesystem::exists(path)) return path;
    lame_t lame = openToneEncoder(infoHeader, false);
    std::string partial = path + ".part";
    FILE* f = std::fopen(partial.c_str(), "wb");
    std::vector<short> pcm(kRate * 2);
    // Room for LAME's worst case for one second of sound, 1.25 bytes a sample plus 7200.
    std::vector<unsigned char> mp3(kRate * 5 / 4 + 7200);
    for (int second = 0; second < kSeconds; ++second) {
        // The phase restarts each second without a click, since 440 Hz makes a whole number of
        // cycles in one.
        for (size_t i = 0; i < kRate; ++i)
            pcm[2 * i] = pcm[2 * i + 1] =
                static_cast<short>(8000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
        int n = lame_encode_buffer_interleaved(lame, pcm.data(), kRate, mp3.data(), static_cast<int>(mp3.size()));
        std::fwrite(mp3.data(), 1, static_cast<size_t>(n), f);
    }
    // The encoder holds back some samples between calls; the flush writes them out as the last
    // frames.
    int n = lame_encode_flush(lame, mp3.data(), static_cast<int>(mp3.size()));
    std::fwrite(mp3.data(), 1, static_cast<size_t>(n), f);
    if (infoHeader) {
        // The header's totals are known only after the flush, so it is written last, over the
        // placeholder frame at the start of the file.
        size_t tag = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
        std::fseek(f, 0, SEEK_SET);
        std::fwrite(mp3.data(), 1, tag, f);
    }
    std::fclose(f);
    lame_close(lame);
    // Renaming after the close means a run broken off midway leaves only the partial file, which
    // the next run writes anew.
    std::filesystem::rename(partial, path);
    return path;
}

void runSecondsOf(benchmark::State& state, bool infoHeader) {
    // Kept ahead of the loop, so a first run's encoding is not timed.
    std::string path = tenMinuteRecording(infoHeader);
    double seconds = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seconds = Mp3Duration::secondsOf(path));
    // Should be close to 600 for both files, which shows that each way of reading found the whole
    // length.
    state.counters["length_s"] = seconds;
}

void BM_Mp3DurationFromInfoHeader(benchmark::State& state) { runSecondsOf(state, true); }
void BM_Mp3DurationByFrameWalk(benchmark::State& state) { runSecondsOf(state, false); }

// This one reports in microseconds and the frame walk in milliseconds, so mind the units when
// comparing them.
BENCHMARK(BM_Mp3DurationFromInfoHeader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mp3DurationByFrameWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What playing a one-hour recording costs: the memory resident above the idle player
// while it plays, and how long the main thread waits for playback to start. Offline, as
// the player mixes on its own clock (the dummy driver's pacer does the same).
#include <benchmark/benchmark.h>
#include <lame/lame.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "bench/audio/ToneEncoder.h"
#include "stage/platform/MixerSoundPlayer.h"

namespace {

constexpr int kRate = kToneRate;
constexpr int kSeconds = 3600;
constexpr int kEncodedSeconds = 10;

// Ten seconds of a tone encoded without the bit reservoir, so its frames stand alone,
// then repeated to an hour. Later runs reuse the file.
std::string oneHourRecording() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glissando-bench";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "one-hour.mp3").string();
    if (std::filesystem::exists(path)) return path;
    lame_t lame = openToneEncoder(false, true);
    std::vector<short> pcm(kRate * 2);
    for (size_t i = 0; i < kRate; ++i)
        pcm[2 * i] = pcm[2 * i + 1] =
            static_cast<short>(8000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
    std::vector<unsigned char> mp3(kRate * 5 / 4 + 7200);
    std::string encoded;
    for (int second = 0; second < kEncodedSeconds; ++second) {
        const int n = lame_encode_buffer_interleaved(lame, pcm.data(), kRate, mp3.data(), static_cast<int>(mp3.size()));
        encoded.append(reinterpret_cast<const char*>(mp3.data()), static_cast<size_t>(n));
    }
    lame_close(lame);
    // Whole frames from the middle: 384 bytes each at 128 kbps and 48 kHz.
    const size_t frameBytes = 384;
    const std::string middle = encoded.substr(frameBytes * 40, frameBytes * 40 * (kEncodedSeconds - 2));
    std::ofstream out(path + ".part", std::ios::binary);
    for (size_t written = 0; written < size_t{frameBytes} * 125 * kSeconds / 3; written += middle.size()) out << middle;
    out.close();
    std::filesystem::rename(path + ".part", path);
    return path;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_PlayOneHourRecording(benchmark::State& state) {
    const std::string recording = oneHourRecording();
    stage::MixerSoundPlayer player;
    player.setOffline(true);
    player.open();
    double seconds = 0;
    player.renderOfflineTo(seconds += 1);
    const double idle = residentMegabytes();
    double above = 0, startMs = 0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        const bool playing = player.playMusic(recording);
        startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        if (!playing) state.SkipWithError("the recording does not play");
        for (int i = 0; i < 30; ++i) player.renderOfflineTo(seconds += 1);
        above = residentMegabytes() - idle;
        player.stopMusic();
    }
    state.counters["resident_above_idle_MB"] = above;
    state.counters["start_ms"] = startMs;
}
BENCHMARK(BM_PlayOneHourRecording)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Prints the sound player's timing figures, measured inside the mixer with SDL's dummy
// driver (or the driver SDL_AUDIODRIVER names): the delay from an input to the first
// mixed frame of the sample it plays, and what one audio callback costs with 1, 16, 64
// and 128 voices sounding. Every voice plays at full level, so from a few voices on the
// master limiter is at work in every period.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/program/LatencyReport.h"
#include "stage/platform/MixTap.h"
#include "stage/platform/MixerSoundPlayer.h"

using namespace std::chrono;
using stage::MixerSoundPlayer;

namespace {

// Enough presses for the p99 to rest on about ten slower ones.
constexpr int kPresses = 1000;
constexpr int kCostPeriods = 600;

// A square wave as a 48 kHz stereo WAV.
bool writeTone(const std::string& path, double seconds) {
    auto frames = static_cast<uint32_t>(seconds * 48000);
    std::vector<int16_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) samples[2 * i] = samples[2 * i + 1] = (i / 64) % 2 ? 8000 : -8000;
    uint32_t data = frames * 4;
    uint8_t h[44] = {'R', 'I', 'F',  'F',  0, 0, 0, 0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
                     2,   0,   0x80, 0xBB, 0, 0, 0, 0xEE, 2,   0,   4,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<uint8_t>((36 + data) >> (8 * i));
    for (int i = 0; i < 4; ++i) h[40 + i] = static_cast<uint8_t>(data >> (8 * i));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(h, 1, 44, f) == 44 && std::fwrite(samples.data(), 4, frames, f) == frames;
    return std::fclose(f) == 0 && ok;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The value at index p times the count: of 600 costs the median is number 300 and the p99
    // number 594, counted from 0. The clamp keeps p = 1 inside the array.
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// The audio thread's CPU time between two mixes: one whole callback cycle, as the
// dummy driver sleeps the rest of the period without using the CPU.
class CallbackCostTap : public stage::MixTap {
public:
    void onMix(const int16_t*, int, int, int) override {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        int64_t cpu = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
        int n = count.load(std::memory_order_relaxed);
        if (n > 0 && n <= kCostPeriods) costs[static_cast<size_t>(n - 1)] = cpu - previous;
        previous = cpu;
        if (n <= kCostPeriods) count.store(n + 1, std::memory_order_release);
    }
    bool isDone() const { return count.load(std::memory_order_acquire) > kCostPeriods; }
    std::vector<double> getCosts() const { return {costs.begin(), costs.end()}; }

private:
    std::array<int64_t, kCostPeriods> costs{};
    int64_t previous = 0;
    std::atomic<int> count{0};
};

double periodMs(const MixerSoundPlayer::DeviceFormat& format) {
    // For example, 480 frames at 48000 Hz last 10 ms.
    return 1000.0 * format.periodFrames / format.sampleRate;
}

// Measured by the program's own latency report, so the two figures compare.
void measureStartLatency(MixerSoundPlayer& player, const std::string& tone) {
    double period = periodMs(player.getDeviceFormat());
    std::mt19937 random(42);
    std::uniform_real_distribution<double> withinPeriod(0.0, period);
    desktop::LatencyReport report;
    player.setStartLatencyObserver(&report);
    for (int i = 0; i < kPresses; ++i) {
        // Presses land at random moments relative to the mixing callback.
        std::this_thread::sleep_for(duration<double, std::milli>(withinPeriod(random)));
        report.setInputArrival(steady_clock::now());
        player.playEffect(tone, false, 1.0f, 0.0f, 1.0f);
        report.setInputArrival(std::nullopt);
        report.collect();
    }
    auto giveUp = steady_clock::now() + seconds(5);
    while (report.getSummary().count < kPresses && steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(milliseconds(10));
        report.collect();
    }
    player.setStartLatencyObserver(nullptr);
    const desktop::LatencyReport::Summary latency = report.getSummary();
    std::printf(
        "input -> first frame mixed (%zu presses): median %.2f ms (%.2f periods), p99 %.2f ms (%.2f periods), "
        "max %.2f ms\n",
        latency.count, latency.medianMs, latency.medianMs / period, latency.p99Ms, latency.p99Ms / period,
        latency.maxMs);
    std::printf(
        "FIGURE player_latency.count %zu presses\nFIGURE player_latency.median %.3f ms\n"
        "FIGURE player_latency.p99 %.3f ms\nFIGURE player_latency.max %.3f ms\n",
        latency.count, latency.medianMs, latency.p99Ms, latency.maxMs);
}

// `lowPassHz` above 0 dulls every voice, as soft presses are.
void measureCallbackCost(const std::string& tone, int voices, float pan, float lowPassHz = 0) {
    MixerSoundPlayer player;
    player.open();
    for (int i = 0; i < voices; ++i) player.playFilteredEffect(tone, true, 1.0f, pan, 1.0f, lowPassHz);
    CallbackCostTap tap;
    player.addMixTap(&tap);
    while (!tap.isDone()) std::this_thread::sleep_for(milliseconds(20));
    player.removeMixTap(&tap);
    double periodUs = 1000.0 * periodMs(player.getDeviceFormat());
    std::vector<double> costs = tap.getCosts();
    const char* kind = pan != 0.0f ? " panned" : lowPassHz > 0 ? " low-passed" : "";
    std::printf("audio callback cost, %3d voices%s: median %.1f us (%.2f %% of the period), p99 %.1f us (%.2f %%)\n",
                voices, kind, percentile(costs, 0.5) / 1000, 100 * percentile(costs, 0.5) / 1000 / periodUs,
                percentile(costs, 0.99) / 1000, 100 * percentile(costs, 0.99) / 1000 / periodUs);
    const std::string name = "callback_cost." + std::to_string(voices) +
                             (pan != 0.0f     ? "_voices_panned"
                              : lowPassHz > 0 ? "_voices_low_passed"
                                              : "_voices");
    for (auto [label, fraction] : {std::pair{"median", 0.5}, std::pair{"p99", 0.99}})
        std::printf("FIGURE %s.%s %.3f %%\n", name.c_str(), label, 100 * percentile(costs, fraction) / 1000 / periodUs);
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe): no thread runs yet
    std::string folder = (std::filesystem::temp_directory_path() / "glissando-bench").string();
    std::filesystem::create_directories(folder);
    std::string shortTone = folder + "/short-tone.wav", longTone = folder + "/long-tone.wav";
    if (!writeTone(shortTone, 0.05) || !writeTone(longTone, 3.0)) {
        std::fprintf(stderr, "cannot write the test tones in %s\n", folder.c_str());
        return 1;
    }
    {
        MixerSoundPlayer player;
        if (!player.open()) return 1;
        player.preloadEffect(shortTone);
        std::this_thread::sleep_for(milliseconds(100));  // the device settles into its rhythm
        MixerSoundPlayer::DeviceFormat f = player.getDeviceFormat();
        std::printf("audio device: %s, %d Hz, %d channels, period %d frames (%.2f ms), %d queued period(s)\n",
                    f.driver.c_str(), f.sampleRate, f.channels, f.periodFrames, periodMs(f), f.queuedPeriods);
        std::printf("FIGURE audio.period %d frames\nFIGURE audio.period_ms %.3f ms\n", f.periodFrames, periodMs(f));
        measureStartLatency(player, shortTone);
    }
    for (int voices : {0, 1, 16, 64, MixerSoundPlayer::kVoiceCount}) measureCallbackCost(longTone, voices, 0.0f);
    measureCallbackCost(longTone, MixerSoundPlayer::kVoiceCount, 0.3f);
    measureCallbackCost(longTone, MixerSoundPlayer::kVoiceCount, 0.0f, 600.0f);
    return 0;
}

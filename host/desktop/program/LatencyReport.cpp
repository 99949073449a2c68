#include "host/desktop/program/LatencyReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "stage/platform/MixerSoundPlayer.h"

namespace desktop {

namespace {

// Nearest rank: the smallest delay that `fraction` of the presses did not exceed.
double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void LatencyReport::collect() {
    for (std::chrono::nanoseconds delay : mixer.takeStartLatencies())
        delaysMs.push_back(std::chrono::duration<double, std::milli>(delay).count());
}

bool LatencyReport::write(const std::string& path) {
    collect();
    std::vector<double> sorted = delaysMs;
    std::sort(sorted.begin(), sorted.end());
    stage::MixerSoundPlayer::DeviceFormat device = mixer.getDeviceFormat();
    double periodMs = device.sampleRate > 0 ? 1000.0 * device.periodFrames / device.sampleRate : 0;
    std::ofstream out(path);
    out << "# sound device: \"" << device.driver << "\"\n"
        << "FIGURE input_to_first_mix.count " << sorted.size() << " presses\n"
        << "FIGURE input_to_first_mix.median " << percentile(sorted, 0.5) << " ms\n"
        << "FIGURE input_to_first_mix.p99 " << percentile(sorted, 0.99) << " ms\n"
        << "FIGURE input_to_first_mix.max " << (sorted.empty() ? 0 : sorted.back()) << " ms\n"
        << "FIGURE audio.sample_rate " << device.sampleRate << " Hz\n"
        << "FIGURE audio.period " << device.periodFrames << " frames\n"
        << "FIGURE audio.period_ms " << periodMs << " ms\n"
        << "FIGURE audio.queued_periods " << device.queuedPeriods << " periods\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace desktop

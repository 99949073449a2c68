/*
 * Delays start on the audio thread, which only pushes them into a ring, and end in a plain vector
 * of milliseconds that the main thread fills by draining it. Figures are worked out from that
 * vector alone, so a summary taken by itself misses what still sits in the ring, while writing the
 * report drains it first.
 */
#include "host/desktop/program/LatencyReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

namespace desktop {

namespace {

// Nearest rank: the smallest delay that `fraction` of the presses did not exceed.
double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // Five delays and 0.5 give ceil(2.5) = 3, so index 2. The clamp keeps the rank at 1 or more,
    // so the unsigned subtraction cannot wrap.
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void LatencyReport::onFirstFrameMixed(Clock::time_point arrival, Clock::time_point mixed) {
    delays.push(mixed - arrival);
}

void LatencyReport::collect() {
    for (Clock::duration delay{}; delays.pop(delay);)
        delaysMs.push_back(std::chrono::duration<double, std::milli>(delay).count());
}

LatencyReport::Summary LatencyReport::getSummary() const {
    std::vector<double> sorted = delaysMs;
    std::sort(sorted.begin(), sorted.end());
    return {sorted.size(), percentile(sorted, 0.5), percentile(sorted, 0.99), sorted.empty() ? 0 : sorted.back()};
}

bool LatencyReport::write(const std::string& path, const stage::MixerSoundPlayer::DeviceFormat& device) {
    collect();
    const Summary summary = getSummary();
    // 480 frames at 48000 Hz make 10 ms.
    double periodMs = device.sampleRate > 0 ? 1000.0 * device.periodFrames / device.sampleRate : 0;
    std::ofstream out(path);
    out << "# sound device: \"" << device.driver << "\"\n"
        << "FIGURE input_to_first_mix.count " << summary.count << " presses\n"
        << "FIGURE input_to_first_mix.median " << summary.medianMs << " ms\n"
        << "FIGURE input_to_first_mix.p99 " << summary.p99Ms << " ms\n"
        << "FIGURE input_to_first_mix.max " << summary.maxMs << " ms\n"
        << "FIGURE audio.sample_rate " << device.sampleRate << " Hz\n"
        << "FIGURE audio.period " << device.periodFrames << " frames\n"
        << "FIGURE audio.period_ms " << periodMs << " ms\n"
        << "FIGURE audio.queued_periods " << device.queuedPeriods << " periods\n"
        << "FIGURE audio.underruns " << device.underruns << " periods\n";
    // Closing flushes the buffer, so a late write error still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace desktop

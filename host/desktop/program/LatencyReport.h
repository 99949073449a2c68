#pragma once
// How late key presses are heard: for every sound started while an input was being
// handled, the delay from that input's arrival to the sound's first frame mixed, as
// the sound player tells it from inside the mixer. The report holds one figure a line,
// "FIGURE name value unit": the count, median, 99th percentile and worst of the delays,
// the period and queue the sound device was opened with, and the periods it missed
// (underruns, counted on JACK).
#include <optional>
#include <string>
#include <vector>

#include "stage/platform/AudioRing.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "stage/platform/StartLatencyObserver.h"

namespace desktop {

class LatencyReport : public stage::StartLatencyObserver {
public:
    struct Summary {
        size_t count = 0;
        double medianMs = 0, p99Ms = 0, maxMs = 0;
    };

    // The sounds started until this is reset (nullopt) answer an input that reached the
    // process at `arrival`.
    void setInputArrival(std::optional<Clock::time_point> arrival) { inputArrival = arrival; }
    std::optional<Clock::time_point> getInputArrival() const override { return inputArrival; }
    void onFirstFrameMixed(Clock::time_point arrival, Clock::time_point mixed) override;

    // Moves the delays measured so far out of the bounded queue the audio thread fills;
    // every frame is often enough.
    void collect();
    // Of every delay collected.
    Summary getSummary() const;
    // Collects, then writes the report of the player's `device`. False when the file
    // cannot be written.
    bool write(const std::string& path, const stage::MixerSoundPlayer::DeviceFormat& device);

private:
    std::optional<Clock::time_point> inputArrival;
    // The audio thread to the main thread.
    stage::AudioRing<Clock::duration> delays{4096};
    std::vector<double> delaysMs;
};

}  // namespace desktop

#pragma once
// Watches how late the sounds that answer an input start. The sound player asks it, as
// each sound starts, when the input the sound answers reached the process, and tells it
// from the audio thread when that sound's first frame was mixed.
#include <chrono>
#include <optional>

namespace stage {

class StartLatencyObserver {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~StartLatencyObserver() = default;

    // The thread that starts sounds, as one starts: the arrival of the input it answers,
    // nullopt when it answers none.
    virtual std::optional<Clock::time_point> getInputArrival() const = 0;
    // The audio thread, within the mix: the first frame of a sound that answered the
    // input of `arrival` was mixed at `mixed`. Must neither block nor allocate.
    virtual void onFirstFrameMixed(Clock::time_point arrival, Clock::time_point mixed) = 0;
};

}  // namespace stage

#pragma once
// How late key presses are heard: for every sound started while an input was being
// handled, the delay from that input's arrival to the sound's first frame mixed, as
// the sound player measures it inside the mixer. The report holds one figure a line,
// "FIGURE name value unit": the count, median, 99th percentile and worst of the delays,
// and the period and queue the sound device was opened with.
#include <string>
#include <vector>

namespace stage {
class MixerSoundPlayer;
}  // namespace stage

namespace desktop {

class LatencyReport {
public:
    // `mixer` is not owned.
    explicit LatencyReport(stage::MixerSoundPlayer& mixer) : mixer(mixer) {}

    // Moves the delays measured so far out of the player's bounded queue; every frame
    // is often enough.
    void collect();
    // False when the file cannot be written.
    bool write(const std::string& path);

private:
    stage::MixerSoundPlayer& mixer;
    std::vector<double> delaysMs;
};

}  // namespace desktop

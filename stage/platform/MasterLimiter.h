#pragma once
// The last stage of the mix: a peak limiter that keeps the sum of many voices below
// full scale without touching a mix that already fits. The gain falls ahead of each
// peak within the block it is given (no added latency), holds while the peaks go on,
// and then recovers slowly, so a loud chord is turned down smoothly instead of being
// clipped or pumped.
namespace stage {

class MasterLimiter {
public:
    // Samples are floats on the 16-bit scale (full scale 32767).
    static constexpr float kCeiling = 31800.0f;  // about -0.26 dBFS
    static constexpr int kMaxBlockFrames = 512;

    explicit MasterLimiter(int sampleRate);

    // Limits planar stereo in place; at most kMaxBlockFrames frames.
    void process(float* left, float* right, int frames);
    // The gain applied to the last frame processed, 1 when nothing was limited.
    float getGain() const { return gain; }
    void reset();

private:
    float attackStep;    // the most the gain falls in one frame ahead of a peak
    int holdFrames;      // after a peak, the gain stays this long before it recovers
    float releaseShare;  // the share of the way back to 1 recovered each frame
    float gain = 1.0f;
    int holdLeft = 0;
    float required[kMaxBlockFrames];
};

}  // namespace stage

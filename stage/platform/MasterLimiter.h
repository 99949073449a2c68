#pragma once
// The last stage of the mix, which keeps the sum of many voices below full scale without
// touching a mix that fits. Two parts, each for what it does best:
// - a soft clipper above kKnee rounds off what little a chord's first milliseconds
//   overshoot (struck together, neighbouring keys' hammer knocks add up almost in
//   phase), which no gain change could follow without a dip in every note that sounds;
// - a peak limiter takes the gain down ahead of whatever would push the clipper past
//   kLimit (within the block it is given, no added latency). Its release depends on
//   the program: after a short overload the gain is back within tens of milliseconds,
//   while an overload that goes on (twenty fingers) pulls down a slower gain that holds
//   the level steady instead of pumping.
namespace stage {

class MasterLimiter {
public:
    // Samples are floats on the 16-bit scale (full scale 32767). Nothing leaves above
    // kCeiling (about -0.26 dBFS).
    static constexpr float kCeiling = 31800.0f;
    static constexpr float kKnee = 24000.0f;   // about -2.7 dBFS; below it all is linear
    static constexpr float kLimit = 40000.0f;  // clipped to about -0.33 dBFS
    static constexpr int kMaxBlockFrames = 512;

    explicit MasterLimiter(int sampleRate);

    // Limits planar stereo in place; at most kMaxBlockFrames frames.
    void process(float* left, float* right, int frames);
    // The limiter's gain on the last frame processed, 1 when nothing was limited.
    float getGain() const { return gain; }
    void reset();

private:
    static float clip(float value);

    float attackStep;  // the most the gain falls in one frame ahead of a peak
    int holdFrames;    // after a peak, the fast gain stays this long before it recovers
    // The share of the way each gain moves in one frame: the fast gain's recovery, and
    // the slow gain's fall towards what an overloaded frame requires and its recovery.
    float fastReleaseShare;
    float slowAttackShare;
    float slowReleaseShare;
    float fastGain = 1.0f;
    float slowGain = 1.0f;
    float gain = 1.0f;  // the lower of the two
    int holdLeft = 0;
    float required[kMaxBlockFrames];
};

}  // namespace stage

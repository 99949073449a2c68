#pragma once
// The random numbers of a hardening run: a small generator whose sequence depends on
// the seed alone, not on the standard library's distributions, so a seed replays the
// same run on any build.
#include <cstdint>

class Dice {
public:
    explicit Dice(uint64_t seed) : state(seed) {}

    // splitmix64.
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 .. count-1.
    int below(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }
    float between(float low, float high) { return low + (high - low) * static_cast<float>(unit()); }
    bool chance(double probability) { return unit() < probability; }

private:
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    uint64_t state;
};

#pragma once
// The kit's source of random numbers. Keeps no state between calls: each draw runs a
// new minimal-standard generator seeded from the C library's lrand48().
class ZP_Random {
public:
    // Created on first use, never deleted; null (asserted) when memory runs out.
    static ZP_Random* getInstance();

    // Uniform over lo..hi, both included.
    int random(int lo, int hi);
    // Uniform over [lo, hi).
    double random(double lo, double hi);

private:
    ZP_Random() = default;
};

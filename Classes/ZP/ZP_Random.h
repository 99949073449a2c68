#pragma once
// The kit's source of random integers. Keeps no state between calls: each draw runs a
// new minimal-standard generator seeded from the C library's lrand48().
class ZP_Random {
public:
    // Created on first use, never deleted; null (asserted) when memory runs out.
    static ZP_Random* getInstance();

    // Uniform over lo..hi, both included.
    int random(int lo, int hi);

private:
    ZP_Random() = default;
};

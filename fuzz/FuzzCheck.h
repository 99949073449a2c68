#pragma once
// A promise a fuzz target checks beyond "no crash". Aborting makes libFuzzer keep the
// input as a crash file, which then becomes a regular test.
#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

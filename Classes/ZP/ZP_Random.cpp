/*
 * One lrand48 value seeds a fresh generator for each draw and a standard distribution maps its
 * output into the range, so successive draws differ only through lrand48.
 */
#include "Classes/ZP/ZP_Random.h"

#include <cstdlib>
#include <new>
#include <random>

#include "stage/platform/Assert.h"

ZP_Random* ZP_Random::getInstance() {
    static ZP_Random* instance = nullptr;
    if (!instance) {
        instance = new (std::nothrow) ZP_Random();
        STAGE_ASSERT(instance, "FATAL: Not enough memory");
    }
    return instance;
}

namespace {

// lrand48 is the app's seed source, and only the main thread asks for random numbers.
std::minstd_rand0 seededGenerator() {
    return std::minstd_rand0(static_cast<std::minstd_rand0::result_type>(lrand48()));  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace

// Needs lo <= hi; random(3, 3) gives 3.
int ZP_Random::random(int lo, int hi) {
    std::minstd_rand0 generator = seededGenerator();
    return std::uniform_int_distribution<int>(lo, hi)(generator);
}

// Chosen by argument type: random(0, 1) yields the int 0 or 1, random(0.0, 1.0) a fraction.
double ZP_Random::random(double lo, double hi) {
    std::minstd_rand0 generator = seededGenerator();
    return std::uniform_real_distribution<double>(lo, hi)(generator);
}

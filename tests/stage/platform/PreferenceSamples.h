#pragma once
// Values the helper process writes and the test reads back: floats and doubles that
// only survive a text round trip when written with every digit they need.
#include <cfloat>
#include <climits>

namespace preference_samples {
inline constexpr float kSingle = 0.1f;
inline constexpr float kTiny = FLT_TRUE_MIN;
inline constexpr float kNegativeZero = -0.0f;
inline constexpr double kThird = 1.0 / 3.0;
inline constexpr double kHuge = DBL_MAX;
inline constexpr int kLowest = INT_MIN;
inline constexpr bool kFlag = true;
inline constexpr const char* kText = "Song <1> & \"2\"\n  spaced ";
}  // namespace preference_samples

#include "Classes/Play/RecordClock.h"

#include <algorithm>
#include <cstdio>

namespace {

timeval systemTimeOfDay() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now;
}

TimeOfDaySource timeOfDay = systemTimeOfDay;

// The longest time shown: its hours × 3600 still fit an int. A clock set back gives a
// negative elapsed time, shown as zero rather than as negative fields.
constexpr double kLongestShown = 596523.0 * 3600 - 1;

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

void setTimeOfDaySource(TimeOfDaySource source) { timeOfDay = source ? source : systemTimeOfDay; }

double getMillSecond() {
    const timeval now = timeOfDay();
    // In double: seconds × 1000 is far beyond a 32-bit integer (and Android's long).
    return (static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_usec) / 1000) / 1000;
}

std::string convertTimesToStr(double seconds) {
    seconds = seconds > 0 ? std::min(seconds, kLongestShown) : 0;
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>((seconds - hours * 3600) / 60);
    const int rest = static_cast<int>(seconds - hours * 3600 - minutes * 60);
    const std::string tail = twoDigits(minutes) + " : " + twoDigits(rest);
    return hours != 0 ? twoDigits(hours) + " : " + tail : tail;
}

// The recording clock's two functions, on a clock the test sets.
#include <gtest/gtest.h>

#include "Classes/Play/RecordClock.h"

namespace {

timeval fixedTime;
timeval readFixedTime() { return fixedTime; }

TEST(RecordClockTest, ElapsedSecondsAsTheTimeTextShowsThem) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00 : 00"},
        {59.99, "00 : 59"},
        {61.5, "01 : 01"},
        {65, "01 : 05"},
        {3600 - 0.1, "59 : 59"},
        {3600, "01 : 00 : 00"},
        {3661, "01 : 01 : 01"},
        {10 * 3600, "10 : 00 : 00"},
        {100 * 3600, "100 : 00 : 00"},
        // A clock set back during a recording.
        {-3, "00 : 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(convertTimesToStr(c.seconds), c.text) << c.seconds;
}

TEST(RecordClockTest, TheTimeOfDayInSecondsWithMicrosecondsAsTheFraction) {
    setTimeOfDaySource(readFixedTime);
    // Beyond 2038, where seconds × 1000 no longer fits 32 bits, let alone 31.
    fixedTime = timeval{4102444800, 250000};
    EXPECT_DOUBLE_EQ(getMillSecond(), 4102444800.25);
    fixedTime = timeval{1700000000, 999999};
    EXPECT_NEAR(getMillSecond(), 1700000000.999999, 1e-6);
    setTimeOfDaySource(nullptr);
}

}  // namespace

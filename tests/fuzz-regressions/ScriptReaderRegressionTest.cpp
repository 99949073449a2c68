#include <gtest/gtest.h>

#include <cmath>

#include "host/desktop/program/ScriptReader.h"
#include "tests/fuzz-regressions/FuzzFixture.h"

using desktop::ScriptReader;

namespace {

// A coordinate a double holds but a float does not once became a touch at infinity.
TEST(ScriptReaderRegressionTest, CoordinatePastFloatRangeIsRefusedWithItsLine) {
    const std::string script = readFuzzFixture("ScriptReaderFuzz/coordinate-past-float-range.txt");
    ASSERT_FALSE(script.empty());
    ScriptReader::Result result = ScriptReader::parse(script);
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error.rfind("line 2: coordinates must be numbers", 0), 0u) << result.error;
}

TEST(ScriptReaderRegressionTest, FloatRangeIsTheBoundOnBothAxes) {
    struct Case {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"down 0 3.4e38 -3.4e38", true},
        {"down 0 3.5e38 0", false},
        {"move 0 0 -1e39", false},
        {"up 0 1e-50 0", true},  // too small for a float is zero, not a fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptReader::Result result = ScriptReader::parse(c.line);
        EXPECT_EQ(result.error.empty(), c.accepted) << result.error;
        if (c.accepted) {
            ASSERT_EQ(result.commands.size(), 1u);
            EXPECT_TRUE(std::isfinite(result.commands[0].location.x) && std::isfinite(result.commands[0].location.y));
        }
    }
}

}  // namespace

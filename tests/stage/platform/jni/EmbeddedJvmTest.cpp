// The VM that TestJvm started must have left the process as it found it.
#include "stage/platform/jni/EmbeddedJvm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>

#include "tests/support/TestJvm.h"

namespace {

// Java's shutdown handlers would end the process on SIGTERM without letting the program
// finish a running recording.
TEST(EmbeddedJvm, LeavesTerminationSignalsToTheProgram) {
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

TEST(EmbeddedJvm, LeavesTheProcessLocaleAlone) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

TEST(EmbeddedJvm, StartsOnlyOnce) { EXPECT_EQ(stage::EmbeddedJvm::start(""), nullptr); }

}  // namespace

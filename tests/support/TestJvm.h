#pragma once
// One real Java VM for a whole test binary, hosting the test AppActivity
// (tests/support/java). Link the target glissando_test_jvm and the VM starts before the
// first test, with the JNI helper ready (VM and class loader set) as in the app.
//
// The test host jar is not on the VM's class path: it is loaded through a class loader
// of its own, as an Android app's classes are, so code that skips the host's class loader
// fails here too.
//
// The test host writes each call it gets to a log, "name(argument)", for example
// "getGiftNum()", "initPlayerWithFile(a.mp3)", "takeBool(true)"; a method set to throw
// still logs its call first. Call reset() in a fixture's SetUp to begin from a fresh host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

class TestJvm : public ::testing::Environment {
public:
    void SetUp() override;

    // The calls since the last take (or reset), oldest first.
    static std::vector<std::string> takeCalls();
    // Forgets calls, results and throw requests.
    static void reset();

    // Results the host gives from now on.
    static void setGiftNum(int count);
    static void setSavePath(const std::string& path);
    static void setRecordTime(const std::string& fileName, double seconds);
    // From now on "startRecord" records its call, then calls the core's native
    // recordFailed(why). The core's natives must be bound (HostEntries::registerWith).
    static void failRecordWith(const std::string& why);
    // The host calls the core's native showNotice(text).
    static void tellNotice(const std::string& text);
    // The host calls the core's native playbackFinished(fileName), as its player would.
    static void finishPlayback(const std::string& fileName);
    // The named method records its call and then throws an IllegalStateException.
    static void throwFrom(const std::string& methodName);
};

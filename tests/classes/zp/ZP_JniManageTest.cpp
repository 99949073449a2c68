/*
 * Calls the bridge's operations by class path and method name against a Java host in a test JVM,
 * and compares the result, the exact log lines and the calls the host recorded. A table runs the
 * static operations first on the host class, then on a class without those methods; further tests
 * cover wrong signatures, null results, non-ASCII text, thrown exceptions and instance methods
 * reached through a getter. The host's state is static, so it is reset before each test and again
 * for each table case, after which the prepared answers must be set anew.
 */
#include "Classes/ZP/ZP_JniManage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "Classes/ZP/HostClass.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/jni/JniHelper.h"
#include "tests/support/TestJvm.h"

namespace {

// This class exists but lacks the methods the table calls. It does have the getter getObject,
// whose object has no wakeUp; a getMethod test relies on that.
constexpr const char* kBare = "org/glissando/test/Bare";

// Results of every type, written alike so one table can hold them.
std::string show(int v) { return std::to_string(v); }
// Without this overload a bool would be promoted to int and read "1" or "0".
std::string show(bool v) { return v ? "true" : "false"; }
// A stream drops trailing zeros, so 61.25 reads "61.25" and zero reads "0", where std::to_string
// would give "61.250000".
std::string show(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// The quotes tell an empty string, shown as two quote marks, from the plain "" that stands for no
// result at all.
std::string show(const std::string& v) { return "\"" + v + "\""; }
// As Java holds a byte, whether char is signed here (x86) or not (arm64).
std::string show(char v) { return std::to_string(static_cast<signed char>(v)); }
// The overloads for single items must be declared above this: they take built-in and std types, so
// argument-dependent lookup would not find later ones in this namespace.
template <class T>
std::string show(const std::vector<T>& items) {
    std::string out = "[";
    // The size exceeds 1 once an item follows the bracket, so commas fall between items only:
    // "[1,-2,127]", and "[]" for none.
    for (const T& item : items) out += (out.size() > 1 ? "," : "") + show(item);
    return out + "]";
}

// Adds the debug level and tag that captured lines begin with, so the expectations can give the
// bare messages.
std::vector<std::string> debugLines(std::initializer_list<const char*> messages) {
    std::vector<std::string> lines;
    for (const char* m : messages) lines.push_back(std::string("D/stage: ") + m);
    return lines;
}

class ZP_JniManageTest : public ::testing::Test {
protected:
    void SetUp() override { TestJvm::reset(); }

    // Members are made before SetUp runs, so `log` holds every line since then until a test clears
    // it.
    ZP_JniManage* bridge = ZP_JniManage::sharedManage();
    stage::LogCapture log{true};
};

TEST_F(ZP_JniManageTest, IsOneInstance) { EXPECT_EQ(ZP_JniManage::sharedManage(), bridge); }

// One row holds the expectations of both runs. The host calls are compared for the found run
// alone; the missing run is judged by its result and its log.
struct Operation {
    const char* label;
    // Calls the operation on the given class and shows its result ("" for none).
    std::function<std::string(ZP_JniManage*, const char* classPath)> call;
    std::vector<std::string> hostCalls;
    std::string result;
    std::vector<std::string> linesWhenFound;
    std::string resultWhenMissing;
    std::vector<std::string> linesWhenMissing;
};

// Found in the test host, then missing from a class that has none of these methods.
TEST_F(ZP_JniManageTest, EveryOperationFoundAndMissing) {
    // The five forms that take an argument and return nothing log the same pair of lines. The
    // second line comes even when the method is missing, so it is no proof that Java ran.
    const auto argumentFound = debugLines({"jni:此函数存在", "jni-java函数执行完毕"});
    const auto argumentMissing = debugLines({"jni:此函数不存在", "jni-java函数执行完毕"});
    const Operation operations[] = {
        {"getStaticMethod",
         [](ZP_JniManage* b, const char* c) {
             b->getStaticMethod(c, "stopMusic");
             return std::string();
         },
         {"stopMusic()"},
         "",
         debugLines({"jni:Have this fun", "jni-java Fun End"}),
         "",
         debugLines({"jni:Not have this fun", "jni-java Fun End"})},
        {"getStaticMethodWithInt_P",
         [](ZP_JniManage* b, const char* c) {
             // A negative number, so a lost sign would show in the recorded call.
             b->getStaticMethodWithInt_P(c, "takeInt", -7);
             return std::string();
         },
         {"takeInt(-7)"},
         "",
         argumentFound,
         "",
         argumentMissing},
        {"getStaticMethodWithFloat_P",
         [](ZP_JniManage* b, const char* c) {
             b->getStaticMethodWithFloat_P(c, "takeFloat", 1.5f);
             return std::string();
         },
         {"takeFloat(1.5)"},
         "",
         argumentFound,
         "",
         argumentMissing},
        {"getStaticMethodWithDouble_P",
         [](ZP_JniManage* b, const char* c) {
             // 0.1 has no exact binary form, so a detour through float would hand the host a
             // different double; the 1.5 of the float case is exact in both types.
             b->getStaticMethodWithDouble_P(c, "takeDouble", 0.1);
             return std::string();
         },
         {"takeDouble(0.1)"},
         "",
         argumentFound,
         "",
         argumentMissing},
        {"getStaticMethodWithBool_P",
         [](ZP_JniManage* b, const char* c) {
             b->getStaticMethodWithBool_P(c, "takeBool", true);
             return std::string();
         },
         {"takeBool(true)"},
         "",
         argumentFound,
         "",
         argumentMissing},
        {"getStaticMethodWithString_P",
         [](ZP_JniManage* b, const char* c) {
             b->getStaticMethodWithString_P(c, "initPlayerWithFile", "a.mp3");
             return std::string();
         },
         {"initPlayerWithFile(a.mp3)"},
         "",
         argumentFound,
         "",
         argumentMissing},
        {"getStaticMethodWithInt_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithInt_R(c, "getGiftNum")); },
         {"getGiftNum()"},
         "5",
         debugLines({"jni-java Fun End-----------return int data = 5"}),
         "0",
         debugLines({"jni:Not have this fun", "jni-java Fun End-----------return int data = 0"})},
        {"getStaticMethodWithBool_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithBool_R(c, "isReady")); },
         {"isReady()"},
         "true",
         {},
         "false",
         {}},
        {"getStaticMethodWithDouble_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithDouble_R(c, "getVolume")); },
         {"getVolume()"},
         "0.75",
         {},
         "0",
         debugLines({"jni:Not have this fun"})},
        {"getStaticMethodWithString_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithString_R(c, "getSavePath")); },
         {"getSavePath()"},
         "\"/data/录音/\"",
         debugLines({"jni:Have this  string fun", "jni-java Fun  string End"}),
         "\"\"",
         debugLines({"jni:Not have this string fun", "jni-java Fun  string End"})},
        {"getStaticMethodWithStrVector_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithStrVector_R(c, "getNames")); },
         {"getNames()"},
         "[\"录音 1\",\"take 🎹\"]",
         debugLines({"jni:Have this std::vector<std::string> fun", "录音 1, 0, 2", "take 🎹, 1, 2",
                     "jni-java Fun std::vector<std::string> End"}),
         "[]",
         debugLines({"jni:Not have this fun", "jni-java Fun std::vector<std::string> End"})},
        {"getStaticMethodWithCharp_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithCharp_R(c, "getBytes")); },
         {"getBytes()"},
         "[1,-2,127]",
         {},
         "[]",
         debugLines({"jni:Not have this byte[] fun"})},
        {"getStaticMethodWithIntp_R",
         [](ZP_JniManage* b, const char* c) { return show(b->getStaticMethodWithIntp_R(c, "getInts")); },
         {"getInts()"},
         "[7,-8,2147483647]",
         debugLines({"jni:Have this int[] fun", "jni-java Fun int[] End"}),
         "[]",
         debugLines({"jni:Not have this int[] fun", "jni-java Fun int[] End"})},
        {"getStaticMethodWithDouble_PR",
         [](ZP_JniManage* b, const char* c) {
             // The one operation here that both takes an argument and returns a value: the host
             // looks up the time stored under this file name.
             return show(b->getStaticMethodWithDouble_PR(c, "getRecordTime", "a.mp3"));
         },
         {"getRecordTime(a.mp3)"},
         "61.25",
         debugLines({"jni:Have this fun", "jni-java Fun End"}),
         "0",
         debugLines({"jni:Not have this fun", "jni-java Fun End"})},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.label);
        TestJvm::reset();
        // These three answers are what getGiftNum, getSavePath and getRecordTime must return
        // below. They differ from the defaults 0 and "", so a default cannot pass for a real
        // answer.
        TestJvm::setGiftNum(5);
        TestJvm::setSavePath("/data/录音/");
        TestJvm::setRecordTime("a.mp3", 61.25);
        // Cleared after the preparation, so the lines compared below come from the operation
        // alone.
        log.clear();
        EXPECT_EQ(op.call(bridge, kAppActivityClass), op.result);
        // The whole list is compared, so an extra line fails as well. The bool operation logs
        // nothing whether found or missing, which leaves its result and the recorded call as its
        // only traces.
        EXPECT_EQ(log.getLines(), op.linesWhenFound);
        EXPECT_EQ(TestJvm::takeCalls(), op.hostCalls);

        log.clear();
        // The same operation on a class without the method must return the default of its type: 0,
        // false, an empty string or an empty list.
        EXPECT_EQ(op.call(bridge, kBare), op.resultWhenMissing);
        EXPECT_EQ(log.getLines(), op.linesWhenMissing);
    }
}

// A missing class, or a method of the right name with another signature, is as missing.
TEST_F(ZP_JniManageTest, MissingClassOrOtherSignatureReadsAsMissing) {
    // JNI finds a method by name and signature together, and the return type is part of the
    // signature. So getSavePath, which returns text, is not found when asked for as an int, nor
    // getGiftNum when asked for as a string.
    EXPECT_EQ(bridge->getStaticMethodWithInt_R("org/glissando/host/NoSuchActivity", "getGiftNum"), 0);
    EXPECT_EQ(bridge->getStaticMethodWithInt_R(kAppActivityClass, "getSavePath"), 0);
    EXPECT_EQ(bridge->getStaticMethodWithString_R(kAppActivityClass, "getGiftNum"), "");
    // The log is not cleared between the three calls, so it holds the lines of all of them in
    // order.
    EXPECT_EQ(log.getLines(), debugLines({"jni:Not have this fun", "jni-java Fun End-----------return int data = 0",
                                          "jni:Not have this fun", "jni-java Fun End-----------return int data = 0",
                                          "jni:Not have this string fun", "jni-java Fun  string End"}));
    EXPECT_TRUE(TestJvm::takeCalls().empty());
}

TEST_F(ZP_JniManageTest, EmptyAndNullResultsReadAsEmpty) {
    EXPECT_TRUE(bridge->getStaticMethodWithStrVector_R(kAppActivityClass, "getNoNames").empty());
    // When there are names, each gets a line with its text, index and the total, as in "take 🎹, 1,
    // 2". An empty array leaves just the opening and closing lines.
    EXPECT_EQ(log.getLines(),
              debugLines({"jni:Have this std::vector<std::string> fun", "jni-java Fun std::vector<std::string> End"}));
    // From here on Java returns null rather than something empty, and the bridge must turn that
    // into an empty value.
    EXPECT_EQ(bridge->getStaticMethodWithString_R(kAppActivityClass, "getNullString"), "");
    EXPECT_TRUE(bridge->getStaticMethodWithStrVector_R(kAppActivityClass, "getNullNames").empty());
    EXPECT_TRUE(bridge->getStaticMethodWithCharp_R(kAppActivityClass, "getNullBytes").empty());
    EXPECT_TRUE(bridge->getStaticMethodWithIntp_R(kAppActivityClass, "getNullInts").empty());
    // A missing method would read as empty too; the recorded calls prove that all five were found
    // and run.
    EXPECT_EQ(TestJvm::takeCalls(), (std::vector<std::string>{"getNoNames()", "getNullString()", "getNullNames()",
                                                              "getNullBytes()", "getNullInts()"}));
}

TEST_F(ZP_JniManageTest, ChineseAndEmojiNamesReachJavaAndComeBackUnchanged) {
    // The emoji lies above U+FFFF. JNI's modified UTF-8 writes such a character as two surrogates
    // of three bytes each, not as the four bytes of standard UTF-8, so the two encodings cannot be
    // exchanged as they stand.
    const std::string name = "我的录音 🎹.mp3";
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", name);
    // Checks what Java itself holds, with the emoji as the single code point 0x1F3B9. A round trip
    // alone could pass with two errors that cancel out.
    EXPECT_EQ(bridge->getStaticMethodWithIntp_R(kAppActivityClass, "getLastCodePoints"),
              (std::vector<int>{0x6211, 0x7684, 0x5F55, 0x97F3, ' ', 0x1F3B9, '.', 'm', 'p', '3'}));
    EXPECT_EQ(bridge->getStaticMethodWithString_R(kAppActivityClass, "getLastText"), name);

    TestJvm::setRecordTime(name, 12.5);
    // The host finds 12.5 only if the name arriving through the bridge equals the one it was
    // stored under.
    EXPECT_EQ(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", name), 12.5);
    // The host does not record getLastCodePoints and getLastText, so two entries are expected
    // although four calls were made.
    EXPECT_EQ(TestJvm::takeCalls(),
              (std::vector<std::string>{"shareRecord(" + name + ")", "getRecordTime(" + name + ")"}));
}

// Each throws once its call is recorded; the next JNI call must still be legal.
TEST_F(ZP_JniManageTest, ThrowingHostMethodYieldsTheDefaultAndLeavesNothingPending) {
    // `method` serves both to arm the exception and to find the warning in the log, so it must be
    // the method that `call` invokes.
    const struct {
        const char* method;
        std::function<std::string()> call;
        std::string fallback;
    } cases[] = {
        {"KeyBackClick",
         [this] {
             bridge->getStaticMethod(kAppActivityClass, "KeyBackClick");
             return std::string();
         },
         ""},
        {"takeInt",
         [this] {
             bridge->getStaticMethodWithInt_P(kAppActivityClass, "takeInt", 1);
             return std::string();
         },
         ""},
        {"getGiftNum", [this] { return show(bridge->getStaticMethodWithInt_R(kAppActivityClass, "getGiftNum")); }, "0"},
        {"isReady", [this] { return show(bridge->getStaticMethodWithBool_R(kAppActivityClass, "isReady")); }, "false"},
        {"getVolume", [this] { return show(bridge->getStaticMethodWithDouble_R(kAppActivityClass, "getVolume")); },
         "0"},
        {"getSavePath", [this] { return show(bridge->getStaticMethodWithString_R(kAppActivityClass, "getSavePath")); },
         "\"\""},
        {"getNames", [this] { return show(bridge->getStaticMethodWithStrVector_R(kAppActivityClass, "getNames")); },
         "[]"},
        {"getBytes", [this] { return show(bridge->getStaticMethodWithCharp_R(kAppActivityClass, "getBytes")); }, "[]"},
        {"getInts", [this] { return show(bridge->getStaticMethodWithIntp_R(kAppActivityClass, "getInts")); }, "[]"},
        {"getRecordTime",
         [this] { return show(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", "a.mp3")); },
         "0"},
    };
    JNIEnv* env = stage::JniHelper::getInstance().getEnv();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        TestJvm::reset();
        // Answers unlike the fallbacks, so a result of 0 or "" can come from the exception alone.
        TestJvm::setGiftNum(5);
        TestJvm::setSavePath("/data/");
        TestJvm::setRecordTime("a.mp3", 3.0);
        // This must follow the reset and precede the call it is meant to break.
        TestJvm::throwFrom(c.method);
        log.clear();
        EXPECT_EQ(c.call(), c.fallback);
        // While an exception is pending, JNI permits few calls besides those that inspect or clear
        // it, so the bridge has to clear it before it returns.
        EXPECT_FALSE(env->ExceptionCheck());
        // Exactly one warning, naming both the method and the exception class.
        EXPECT_EQ(log.count("W/stage: jni:" + std::string(c.method) + " threw java.lang.IllegalStateException"), 1u);
        // The host records a call before it throws, so one entry means that the method was reached
        // and not tried again.
        EXPECT_EQ(TestJvm::takeCalls().size(), 1u);
    }
}

TEST_F(ZP_JniManageTest, GetMethodCallsTheInstanceMethodOfTheGottenObject) {
    // Two steps: the static getter supplies an object, then the instance method is called on it.
    // The recorded calls confirm that order.
    bridge->getMethod(kAppActivityClass, "getActivity", "wakeUp");
    EXPECT_EQ(log.getLines(),
              debugLines({"jni:have fun for jobj", "Was Get jobj", "jni:have this fun", "jni-java Fun End"}));
    EXPECT_EQ(TestJvm::takeCalls(), (std::vector<std::string>{"getActivity()", "wakeUp()"}));
}

TEST_F(ZP_JniManageTest, GetMethodWithAMissingGetterLogsOnlyThat) {
    bridge->getMethod(kAppActivityClass, "getNoSuchActivity", "wakeUp");
    // With no getter there is no object to go on with, so the work stops here: not even the
    // closing line is logged.
    EXPECT_EQ(log.getLines(), debugLines({"jni:Not have fun for jobj"}));
    EXPECT_TRUE(TestJvm::takeCalls().empty());
}

TEST_F(ZP_JniManageTest, GetMethodWithAMissingInstanceMethodOrNoObjectGoesOnSafely) {
    bridge->getMethod(kBare, "getObject", "wakeUp");
    EXPECT_EQ(log.getLines(),
              debugLines({"jni:have fun for jobj", "Was Get jobj", "jni:Not have this fun", "jni-java Fun End"}));
    log.clear();
    // The getter exists but returns null. The log reads just as in the successful case, so only
    // the recorded calls show that wakeUp was not run.
    bridge->getMethod(kAppActivityClass, "getNoActivity", "wakeUp");
    EXPECT_EQ(log.getLines(),
              debugLines({"jni:have fun for jobj", "Was Get jobj", "jni:have this fun", "jni-java Fun End"}));
    // Covers both halves of the test: the getObject call on the other class is not recorded.
    EXPECT_EQ(TestJvm::takeCalls(), (std::vector<std::string>{"getNoActivity()"}));
}

}  // namespace

/*
 * Runs class and method lookup, thread attachment, string conversion and exception handling
 * against a live Java VM. Each test starts from a reset host and an open local reference frame.
 * Methods are found through the helper and then called with plain JNI. Pending exceptions are
 * checked along the way, because few JNI calls are allowed while one is pending.
 */
#include "stage/platform/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <thread>

#include "stage/platform/jni/JniLocalFrame.h"
#include "tests/support/TestJvm.h"

using stage::JniHelper;

namespace {

constexpr const char* kHost = "org/glissando/host/AppActivity";

// The members depend on their order: env comes from helper, and frame needs env. They are built
// before SetUp runs.
class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override { TestJvm::reset(); }

    JniHelper& helper = JniHelper::getInstance();
    JNIEnv* env = helper.getEnv();
    stage::JniLocalFrame frame{env};
};

// The test host sits behind a class loader of its own, like an Android app's classes.
TEST_F(JniHelperTest, FindsHostClassesThroughTheHostsLoaderOnly) {
    // With no Java caller on the stack, FindClass asks the system class loader, which does not
    // know the host's classes. It also leaves an exception that has to be cleared before the next
    // lookup.
    EXPECT_EQ(env->FindClass(kHost), nullptr);
    env->ExceptionClear();
    EXPECT_NE(helper.findClass(kHost), nullptr);
    EXPECT_NE(helper.findClass("org/glissando/test/Bare"), nullptr);
    EXPECT_NE(helper.findClass("java/lang/String"), nullptr);
}

TEST_F(JniHelperTest, MissingClassesAndMethodsLeaveNoExceptionPending) {
    struct Lookup {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    // Each row misses for one reason: the class, the name, the return type, or being an instance
    // method. getGiftNum does exist as ()I, so ()J fails on its signature alone.
    const Lookup misses[] = {
        {"org/glissando/host/NoSuchActivity", "getGiftNum", "()I"},
        {kHost, "noSuchMethod", "()V"},
        {kHost, "getGiftNum", "()J"},
        {kHost, "wakeUp", "()V"},  // an instance method is no static one
    };
    for (const Lookup& miss : misses) {
        EXPECT_FALSE(helper.findStaticMethod(miss.classPath, miss.name, miss.signature)) << miss.name << miss.signature;
        EXPECT_FALSE(env->ExceptionCheck()) << miss.name << miss.signature;
    }
    // The mirror of the last row: a static method must not be found as an instance method.
    EXPECT_FALSE(helper.findMethod(kHost, "getGiftNum", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(helper.findMethod(kHost, "wakeUp", "()V"));
}

TEST_F(JniHelperTest, FoundMethodCanBeCalled) {
    TestJvm::setGiftNum(4);
    const stage::JniMethod method = helper.findStaticMethod(kHost, "getGiftNum", "()I");
    ASSERT_TRUE(method);
    EXPECT_EQ(method.getEnv()->CallStaticIntMethod(method.getClass(), method.getId()), 4);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHelperTest, AnotherThreadIsAttachedAndSeesTheHostClasses) {
    JNIEnv* otherEnv = nullptr;
    // The start value stays if the method is not found and -2 marks a pending exception, so the
    // final check tells the failures apart.
    int gifts = -1;
    TestJvm::setGiftNum(3);
    std::thread worker([&] {
        otherEnv = helper.getEnv();
        // A JNIEnv belongs to one thread, so the worker opens its frame on its own env and not on
        // the fixture's.
        stage::JniLocalFrame workerFrame(otherEnv);
        const stage::JniMethod method = helper.findStaticMethod(kHost, "getGiftNum", "()I");
        if (method) gifts = method.getEnv()->CallStaticIntMethod(method.getClass(), method.getId());
        if (otherEnv->ExceptionCheck()) gifts = -2;
    });
    worker.join();
    EXPECT_NE(otherEnv, nullptr);
    // Only the pointer values are compared; the worker's env is no longer usable once its thread
    // has ended.
    EXPECT_NE(otherEnv, env);
    EXPECT_EQ(gifts, 3);
}

// Java must see the real characters (checked through String.codePoints on its side), and
// what comes back must be the very bytes sent.
TEST_F(JniHelperTest, StringsCrossAsRealUnicode) {
    // received differs from sent only for the stray byte 0xE9, which reaches Java as U+FFFD and
    // returns as that character's three bytes.
    struct Crossing {
        std::string sent;
        std::vector<int> codePointsInJava;
        std::string received;
    };
    // JNI's own UTF functions use a modified UTF-8 that writes NUL as two bytes and the emoji as
    // two three-byte halves. The first two rows would expose a conversion that relied on them.
    const Crossing cases[] = {
        {"录音 🎹", {0x5F55, 0x97F3, 0x20, 0x1F3B9}, "录音 🎹"},
        {std::string("a\0b", 3), {'a', 0, 'b'}, std::string("a\0b", 3)},
        {"caf\xE9", {'c', 'a', 'f', 0xFFFD}, "caf\xEF\xBF\xBD"},
        {"", {}, ""},
    };
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID codePoints = env->GetMethodID(stringClass, "codePoints", "()Ljava/util/stream/IntStream;");
    jclass streamClass = env->FindClass("java/util/stream/IntStream");
    jmethodID toArray = env->GetMethodID(streamClass, "toArray", "()[I");
    for (const Crossing& c : cases) {
        jstring java = JniHelper::newString(env, c.sent);
        jobject stream = env->CallObjectMethod(java, codePoints);
        ASSERT_FALSE(env->ExceptionCheck());
        auto array = static_cast<jintArray>(env->CallObjectMethod(stream, toArray));
        ASSERT_FALSE(env->ExceptionCheck());
        std::vector<int> seen(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetIntArrayRegion(array, 0, static_cast<jsize>(seen.size()), reinterpret_cast<jint*>(seen.data()));
        EXPECT_EQ(seen, c.codePointsInJava) << c.sent;
        EXPECT_EQ(JniHelper::toUtf8(env, java), c.received);
    }
    // A null reference gives the same result as an empty Java string, so callers cannot tell the
    // two apart here.
    EXPECT_EQ(JniHelper::toUtf8(env, nullptr), "");
}

TEST_F(JniHelperTest, TakeExceptionClearsAndDescribesIt) {
    EXPECT_FALSE(JniHelper::takeException(env));
    // ThrowNew expects modified UTF-8. This character lies in the BMP, where both encodings have
    // the same bytes, so the literal can be passed as it is.
    env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "録 broken");
    EXPECT_EQ(JniHelper::takeException(env), "java.lang.IllegalStateException: 録 broken");
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace

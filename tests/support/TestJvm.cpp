/*
 * Starts one Java VM for the test binary, loads the host class from its jar through a separate
 * class loader, and from then on drives that class by static JNI calls. The set-up has a fixed
 * order: the VM, the jar's loader, the host class, and last the JNI helper's class loader, which
 * later lookups of the host depend on. After that the static methods either send the host an
 * instruction through one shared template or fetch its call log. Java exceptions met on the way
 * become gtest failures.
 */
#include "tests/support/TestJvm.h"

#include "stage/platform/jni/EmbeddedJvm.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JniLocalFrame.h"

using stage::JniHelper;

namespace {

// The slash form JNI uses; loadHostClass spells the same class with dots, so a rename has to
// change both.
constexpr const char* kTestHostClass = "org/glissando/host/AppActivity";

// Never deleted: gtest owns registered environments.
[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new TestJvm);

// Each step of the set-up stops at the first Java exception, leaving it pending for
// SetUp to report.
jobject callObject(JNIEnv* env, jobject target, const char* name, const char* signature) {
    jclass type = env->GetObjectClass(target);
    jobject result = env->CallObjectMethod(target, env->GetMethodID(type, name, signature));
    return env->ExceptionCheck() ? nullptr : result;
}

// A loader that sees only the jar, with the VM's own loader as its parent.
jobject newJarLoader(JNIEnv* env, const std::string& jarPath) {
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  JniHelper::newString(env, jarPath));
    // Going by way of a URI escapes characters such as spaces in the jar's path, which File.toURL
    // would leave as they are.
    jobject uri = env->ExceptionCheck() ? nullptr : callObject(env, file, "toURI", "()Ljava/net/URI;");
    jobject url = uri ? callObject(env, uri, "toURL", "()Ljava/net/URL;") : nullptr;
    if (!url) return nullptr;
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jmethodID newInstance =
        env->GetStaticMethodID(loaderClass, "newInstance", "([Ljava/net/URL;)Ljava/net/URLClassLoader;");
    jobject loader = env->CallStaticObjectMethod(loaderClass, newInstance, urls);
    return env->ExceptionCheck() ? nullptr : loader;
}

jclass loadHostClass(JNIEnv* env, jobject loader) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // loadClass takes the name with dots. FindClass would not do here: from native code with no
    // Java caller it asks the system class loader, which does not know the jar.
    jobject hostClass =
        env->CallObjectMethod(loader, loadClass, JniHelper::newString(env, "org.glissando.host.AppActivity"));
    return env->ExceptionCheck() ? nullptr : static_cast<jclass>(hostClass);
}

// Calls a control method of the test host; a failure is a broken test set-up.
template <class... Args>
void control(const char* name, const char* signature, Args... args) {
    JniHelper& helper = JniHelper::getInstance();
    stage::JniLocalFrame frame(helper.getEnv());
    const stage::JniMethod method = helper.findStaticMethod(kTestHostClass, name, signature);
    ASSERT_TRUE(method) << "the test host has no " << name << signature;
    // The arguments pass through C varargs unchecked, so their JNI types must match the signature
    // exactly; that is why callers cast to jint or jdouble.
    method.getEnv()->CallStaticVoidMethod(method.getClass(), method.getId(), args...);
    EXPECT_FALSE(JniHelper::takeException(method.getEnv()));
}

// The string is made before control opens its own frame, so callers open one first to hold it.
jstring javaString(const std::string& text) { return JniHelper::newString(JniHelper::getInstance().getEnv(), text); }

}  // namespace

void TestJvm::SetUp() {
    JNIEnv* env = stage::EmbeddedJvm::start("");
    ASSERT_NE(env, nullptr) << "no Java VM";
    stage::JniLocalFrame frame(env);
    jobject loader = newJarLoader(env, GLISSANDO_TEST_HOST_JAR);
    jclass hostClass = loader ? loadHostClass(env, loader) : nullptr;
    // Taken before the null check, so a failed load is reported with Java's own reason; the check
    // after it covers a null class without an exception.
    const std::optional<std::string> failure = JniHelper::takeException(env);
    ASSERT_FALSE(failure) << *failure;
    ASSERT_NE(hostClass, nullptr) << "cannot load the test host from " << GLISSANDO_TEST_HOST_JAR;
    ASSERT_TRUE(JniHelper::getInstance().setClassLoaderFrom(hostClass));
}

std::vector<std::string> TestJvm::takeCalls() {
    JniHelper& helper = JniHelper::getInstance();
    JNIEnv* env = helper.getEnv();
    stage::JniLocalFrame frame(env);
    const stage::JniMethod take = helper.findStaticMethod(kTestHostClass, "takeCalls", "()[Ljava/lang/String;");
    // ASSERT macros return without a value and cannot be used in a function that has a result, so
    // failures are added by hand and an empty list goes back.
    if (!take) {
        ADD_FAILURE() << "the test host has no takeCalls";
        return {};
    }
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(take.getClass(), take.getId()));
    std::vector<std::string> calls;
    if (const std::optional<std::string> failure = JniHelper::takeException(env)) {
        ADD_FAILURE() << "takeCalls threw " << *failure;
        return calls;
    }
    // A null array counts as no calls.
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto call = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        calls.push_back(JniHelper::toUtf8(env, call));
        // The frame would free these references only at the end, so a long log would pile them up
        // without this.
        env->DeleteLocalRef(call);
    }
    return calls;
}

void TestJvm::reset() { control("reset", "()V"); }

void TestJvm::setGiftNum(int count) { control("setGiftNum", "(I)V", static_cast<jint>(count)); }

void TestJvm::setSavePath(const std::string& path) {
    stage::JniLocalFrame frame(JniHelper::getInstance().getEnv());
    // A folder's name is bytes: sent as the bridge sends file names.
    control("setSavePath", "(Ljava/lang/String;)V",
            JniHelper::newFileNameString(JniHelper::getInstance().getEnv(), path));
}

void TestJvm::setRecordTime(const std::string& fileName, double seconds) {
    stage::JniLocalFrame frame(JniHelper::getInstance().getEnv());
    control("setRecordTime", "(Ljava/lang/String;D)V", javaString(fileName), static_cast<jdouble>(seconds));
}

void TestJvm::throwFrom(const std::string& methodName) {
    stage::JniLocalFrame frame(JniHelper::getInstance().getEnv());
    control("throwFrom", "(Ljava/lang/String;)V", javaString(methodName));
}

void TestJvm::failRecordWith(const std::string& why) {
    stage::JniLocalFrame frame(JniHelper::getInstance().getEnv());
    control("failRecordWith", "(Ljava/lang/String;)V", javaString(why));
}

void TestJvm::tellNotice(const std::string& text) {
    stage::JniLocalFrame frame(JniHelper::getInstance().getEnv());
    control("tellNotice", "(Ljava/lang/String;)V", javaString(text));
}

void TestJvm::finishPlayback(const std::string& fileName) {
    JNIEnv* env = JniHelper::getInstance().getEnv();
    stage::JniLocalFrame frame(env);
    // Converted as a file name, like the path in setSavePath, whereas notices and failure reasons
    // are sent as ordinary text.
    control("tellPlaybackFinished", "(Ljava/lang/String;)V", JniHelper::newFileNameString(env, fileName));
}

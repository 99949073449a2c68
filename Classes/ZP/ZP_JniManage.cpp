/*
 * Wraps calls from C++ into static Java methods so that one path deals with lookup, logging,
 * exceptions and reference clean-up. Each wrapper fixes a JNI signature, a set of log lines, a
 * default and the raw call, then hands them to invoke, directly or through invokeVoid. The raw
 * result passes through a converter into a plain C++ value before its local references are freed.
 * getMethod follows the same order by hand, because the object from its first call must stay alive
 * for the second.
 */
#include "Classes/ZP/ZP_JniManage.h"

#include <optional>
#include <utility>

#include "stage/platform/Log.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JniLocalFrame.h"

using stage::JniHelper;
using stage::JniMethod;

namespace {

// What an operation writes when the method is found, when it is missing, and at its end;
// null where it writes nothing.
struct LogLines {
    const char* found;
    const char* missing;
    const char* end;
};

constexpr LogLines kPlainLines{"jni:Have this fun", "jni:Not have this fun", "jni-java Fun End"};
constexpr LogLines kArgumentLines{"jni:此函数存在", "jni:此函数不存在", "jni-java函数执行完毕"};
constexpr LogLines kStringLines{"jni:Have this  string fun", "jni:Not have this string fun",
                                "jni-java Fun  string End"};
constexpr LogLines kStringListLines{"jni:Have this std::vector<std::string> fun", "jni:Not have this fun",
                                    "jni-java Fun std::vector<std::string> End"};
constexpr LogLines kIntArrayLines{"jni:Have this int[] fun", "jni:Not have this int[] fun", "jni-java Fun int[] End"};
// With null for the other two, a successful call writes nothing through say; a throwing one is
// still reported by threw, which doesn't consult these lines.
constexpr LogLines kMissingOnlyLines{nullptr, "jni:Not have this fun", nullptr};
constexpr LogLines kByteArrayLines{nullptr, "jni:Not have this byte[] fun", nullptr};
constexpr LogLines kSilent{nullptr, nullptr, nullptr};

void say(const char* line) {
    // Passed as an argument to "%s", so a percent sign in the line can't be read as a format.
    if (line) stage::log("%s", line);
}

// A throwing host method must not leave its exception pending: the next JNI call would
// be illegal. True when it threw.
bool threw(JNIEnv* env, const char* methodName) {
    // The test is on the presence of the optional, so an exception with an empty text still counts
    // as thrown.
    const std::optional<std::string> what = JniHelper::takeException(env);
    if (!what) return false;
    stage::logPrint(stage::LogPriority::Warn, stage::kEngineLogTag, "jni:%s threw %s", methodName, what->c_str());
    return true;
}

// Looks the static method up, writes the operation's lines and, when found, calls it
// (`call` makes the raw JNI call) and converts what it returned (`convert`, skipped when
// the method threw). Local references made meanwhile are freed on return.
template <class T, class Call, class Convert>
T invoke(const char* classPath, const char* methodName, const char* signature, const LogLines& lines, T fallback,
         Call call, Convert convert) {
    const JniMethod method = JniHelper::getInstance().findStaticMethod(classPath, methodName, signature);
    // The default stays the result both when the method is missing and when it throws, so a caller
    // can't tell these apart from a method that returns that very value.
    T result = std::move(fallback);
    if (method) {
        say(lines.found);
        JNIEnv* env = method.getEnv();
        // Opened before the call, so that the returned reference and those made for arguments
        // belong to it. It closes only after convert has built the result, hence T must be a value
        // that holds no local reference.
        stage::JniLocalFrame frame(env);
        auto raw = call(env, method.getClass(), method.getId());
        // The check comes before convert because convert may make JNI calls of its own, and what a
        // throwing method returned has no meaning.
        if (!threw(env, methodName)) result = convert(env, raw);
    } else {
        say(lines.missing);
    }
    // Written in all three cases: called, threw and missing.
    say(lines.end);
    return result;
}

// invoke keeps what the call returned in a variable, which can't be void, so the wrapper returns a
// dummy true and the bool result is dropped.
template <class Call>
void invokeVoid(const char* classPath, const char* methodName, const char* signature, const LogLines& lines,
                Call call) {
    invoke(
        classPath, methodName, signature, lines, false,
        [&](JNIEnv* env, jclass cls, jmethodID id) {
            call(env, cls, id);
            return true;
        },
        [](JNIEnv*, bool) { return true; });
}

// The converter for primitives, which are already plain values and need no JNI work.
template <class T>
auto same() {
    return [](JNIEnv*, T value) { return value; };
}

// A null array and an empty one both give an empty vector; otherwise the order of the Java array
// is kept.
std::vector<std::string> toStrings(JNIEnv* env, jobject array) {
    std::vector<std::string> strings;
    if (!array) return strings;
    auto objects = static_cast<jobjectArray>(array);
    const jsize count = env->GetArrayLength(objects);
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(objects, i));
        strings.push_back(JniHelper::toUtf8(env, element));
        stage::log("%s, %d, %d", strings.back().c_str(), static_cast<int>(i), static_cast<int>(count));
        // Every element fetched is a new local reference. Freeing it here keeps one alive at a
        // time; left to the frame, an array of 1000 names would hold 1000 until the end.
        env->DeleteLocalRef(element);
    }
    return strings;
}

std::vector<char> toBytes(JNIEnv* env, jobject array) {
    std::vector<char> bytes;
    if (!array) return bytes;
    auto typed = static_cast<jbyteArray>(array);
    bytes.resize(static_cast<size_t>(env->GetArrayLength(typed)));
    // The region call copies into the vector, which must therefore have its full size beforehand.
    // Nothing is pinned, so there is nothing to release, and zero bytes are kept because the
    // length comes from the array.
    env->GetByteArrayRegion(typed, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

std::vector<int> toInts(JNIEnv* env, jobject array) {
    std::vector<int> ints;
    if (!array) return ints;
    auto typed = static_cast<jintArray>(array);
    ints.resize(static_cast<size_t>(env->GetArrayLength(typed)));
    env->GetIntArrayRegion(typed, 0, static_cast<jsize>(ints.size()), reinterpret_cast<jint*>(ints.data()));
    return ints;
}

// Strings and arrays all come back as jobject. The converter casts to the real type unchecked, so
// it must agree with the return type in the signature beside it.
auto callObject() {
    return [](JNIEnv* env, jclass cls, jmethodID id) { return env->CallStaticObjectMethod(cls, id); };
}

}  // namespace

ZP_JniManage* ZP_JniManage::sharedManage() {
    // Initialisation of a local static runs once even if two threads arrive together.
    static ZP_JniManage* instance = new ZP_JniManage();
    return instance;
}

void ZP_JniManage::getStaticMethod(const char* classPath, const char* methodName) {
    invokeVoid(classPath, methodName, "()V", kPlainLines,
               [](JNIEnv* env, jclass cls, jmethodID id) { env->CallStaticVoidMethod(cls, id); });
}

void ZP_JniManage::getStaticMethodWithInt_P(const char* classPath, const char* methodName, int value) {
    invokeVoid(classPath, methodName, "(I)V", kArgumentLines, [value](JNIEnv* env, jclass cls, jmethodID id) {
        // Variadic arguments carry no type: the VM reads them as the signature says, so the cast
        // and the letter in the signature must change together.
        env->CallStaticVoidMethod(cls, id, static_cast<jint>(value));
    });
}

void ZP_JniManage::getStaticMethodWithFloat_P(const char* classPath, const char* methodName, float value) {
    invokeVoid(classPath, methodName, "(F)V", kArgumentLines, [value](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id, static_cast<double>(value));  // floats travel as doubles through ...
    });
}

void ZP_JniManage::getStaticMethodWithDouble_P(const char* classPath, const char* methodName, double value) {
    invokeVoid(classPath, methodName, "(D)V", kArgumentLines, [value](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id, static_cast<jdouble>(value));
    });
}

void ZP_JniManage::getStaticMethodWithBool_P(const char* classPath, const char* methodName, bool value) {
    invokeVoid(classPath, methodName, "(Z)V", kArgumentLines, [value](JNIEnv* env, jclass cls, jmethodID id) {
        // A jboolean is widened to int on its way through the variadic call; the Z in the
        // signature makes the VM take it as a boolean again.
        env->CallStaticVoidMethod(cls, id, static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
    });
}

// Every string the core hands the host is a recording's file name, whose bytes need not
// be UTF-8: the host's natives turn it back into the very same bytes.
void ZP_JniManage::getStaticMethodWithString_P(const char* classPath, const char* methodName, std::string value) {
    invokeVoid(classPath, methodName, "(Ljava/lang/String;)V", kArgumentLines,
               [&value](JNIEnv* env, jclass cls, jmethodID id) {
                   // The Java string is made inside the call, after invoke has opened its frame,
                   // so its reference is freed there too. Capturing by reference works because the
                   // lambda runs before this method returns.
                   env->CallStaticVoidMethod(cls, id, JniHelper::newFileNameString(env, value));
               });
}

int ZP_JniManage::getStaticMethodWithInt_R(const char* classPath, const char* methodName) {
    const int value = invoke(
        classPath, methodName, "()I", kMissingOnlyLines, 0,
        [](JNIEnv* env, jclass cls, jmethodID id) { return static_cast<int>(env->CallStaticIntMethod(cls, id)); },
        same<int>());
    // Also logged when the method is missing or threw, with 0 as the value.
    stage::log("jni-java Fun End-----------return int data = %d", value);
    return value;
}

bool ZP_JniManage::getStaticMethodWithBool_R(const char* classPath, const char* methodName) {
    // A missing method gives false without any log line from invoke, so an optional host method
    // can be asked for quietly.
    return invoke(
        classPath, methodName, "()Z", kSilent, false,
        [](JNIEnv* env, jclass cls, jmethodID id) { return env->CallStaticBooleanMethod(cls, id) != JNI_FALSE; },
        same<bool>());
}

double ZP_JniManage::getStaticMethodWithDouble_R(const char* classPath, const char* methodName) {
    return invoke(
        classPath, methodName, "()D", kMissingOnlyLines, 0.0,
        [](JNIEnv* env, jclass cls, jmethodID id) { return static_cast<double>(env->CallStaticDoubleMethod(cls, id)); },
        same<double>());
}

std::string ZP_JniManage::getStaticMethodWithString_R(const char* classPath, const char* methodName) {
    return invoke(classPath, methodName, "()Ljava/lang/String;", kStringLines, std::string(), callObject(),
                  [](JNIEnv* env, jobject string) { return JniHelper::toFileName(env, static_cast<jstring>(string)); });
}

std::vector<std::string> ZP_JniManage::getStaticMethodWithStrVector_R(const char* classPath, const char* methodName) {
    return invoke(classPath, methodName, "()[Ljava/lang/String;", kStringListLines, std::vector<std::string>(),
                  callObject(), toStrings);
}

std::vector<char> ZP_JniManage::getStaticMethodWithCharp_R(const char* classPath, const char* methodName) {
    return invoke(classPath, methodName, "()[B", kByteArrayLines, std::vector<char>(), callObject(), toBytes);
}

std::vector<int> ZP_JniManage::getStaticMethodWithIntp_R(const char* classPath, const char* methodName) {
    return invoke(classPath, methodName, "()[I", kIntArrayLines, std::vector<int>(), callObject(), toInts);
}

// Takes a string and returns a number in one call; 0.0 may be a real answer or stand for a missing
// or throwing method.
double ZP_JniManage::getStaticMethodWithDouble_PR(const char* classPath, const char* methodName, std::string value) {
    return invoke(
        classPath, methodName, "(Ljava/lang/String;)D", kPlainLines, 0.0,
        [&value](JNIEnv* env, jclass cls, jmethodID id) {
            return static_cast<double>(env->CallStaticDoubleMethod(cls, id, JniHelper::newFileNameString(env, value)));
        },
        same<double>());
}

void ZP_JniManage::getMethod(const char* classPath, const char* getterName, const char* methodName) {
    JniHelper& helper = JniHelper::getInstance();
    // The signature must match exactly: a getter declared to return a more specific class than
    // Object isn't found.
    const JniMethod getter = helper.findStaticMethod(classPath, getterName, "()Ljava/lang/Object;");
    if (!getter) {
        stage::log("jni:Not have fun for jobj");
        // Leaves before the closing line, unlike invoke, which writes its end line for a missing
        // method as well.
        return;
    }
    stage::log("jni:have fun for jobj");
    JNIEnv* env = getter.getEnv();
    // Keeps the object's reference alive across the second lookup and call, then frees it on
    // return.
    stage::JniLocalFrame frame(env);
    jobject object = env->CallStaticObjectMethod(getter.getClass(), getter.getId());
    // The answer isn't needed, but the exception must be cleared before the next lookup, which is
    // itself a JNI call.
    threw(env, getterName);
    stage::log("Was Get jobj");
    // Looked up in classPath, not in the object's own class, so the object must be an instance of
    // that class; an override in a subclass still runs.
    const JniMethod method = helper.findMethod(classPath, methodName, "()V");
    if (method) {
        // Says only that the method was found; with a null object it is logged although no call
        // follows.
        stage::log("jni:have this fun");
        // A null object (the getter threw or returned null) would crash the VM, not throw.
        if (object) {
            env->CallVoidMethod(object, method.getId());
            threw(env, methodName);
        }
    } else {
        stage::log("jni:Not have this fun");
    }
    stage::log("jni-java Fun End");
}

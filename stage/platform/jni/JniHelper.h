#pragma once
// The process's way into Java: the VM, each thread's environment, classes found through
// the host's class loader, method lookups that fail quietly, and strings converted
// through UTF-16 (never JNI's modified UTF-8).
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "stage/platform/jni/JniMethod.h"

namespace stage {

class JniHelper {
public:
    static JniHelper& getInstance();

    // Not owned: the VM belongs to whoever created it (the Android runtime, the launcher).
    void setJavaVM(JavaVM* vm);
    JavaVM* getJavaVM() const { return vm; }

    // The calling thread's environment; a thread seen for the first time is attached and
    // detached again when it ends. Null, with a log line, while no VM is set.
    JNIEnv* getEnv();

    // From now on classes are found through the loader that loaded `hostClass`: on Android
    // a native thread's FindClass sees only the system classes, not the app's. Keeps a
    // global reference to the loader. False, with a log line, for a class without one.
    bool setClassLoaderFrom(jclass hostClass);

    // "org/glissando/Foo" -> a local reference the caller deletes, or null with no Java
    // exception pending. Without a class loader set, JNI's FindClass is asked.
    jclass findClass(const char* classPath);

    // Empty (and no Java exception pending) when the class or the method with exactly this
    // signature is missing. Nothing is logged then: callers report it in their own words.
    JniMethod findStaticMethod(const char* classPath, const char* name, const char* signature);
    JniMethod findMethod(const char* classPath, const char* name, const char* signature);

    // Null reads as "".
    static std::string toUtf8(JNIEnv* env, jstring string);
    // A new local reference; null only if the VM is out of memory (exception cleared).
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // The same for a file name, whose bytes need not be UTF-8: they come back exact
    // through toFileName (see fileNameToUtf16 in stage/platform/Utf16.h).
    static jstring newFileNameString(JNIEnv* env, std::string_view name);
    static std::string toFileName(JNIEnv* env, jstring string);

    // Clears a pending exception and describes it ("java.lang.IllegalStateException: why");
    // nothing when none was pending.
    static std::optional<std::string> takeException(JNIEnv* env);

private:
    JniHelper() = default;
    JniMethod findMember(const char* classPath, const char* name, const char* signature, bool isStatic);

    JavaVM* vm = nullptr;
    jobject classLoader = nullptr;  // global reference
    jmethodID loadClassMethod = nullptr;
};

}  // namespace stage

/*
 * Gives native code its access to Java: getEnv() supplies the environment that the lookups work
 * with, attaching the calling thread if necessary. Classes come from the stored class loader once
 * setClassLoaderFrom() has run, and from JNI's FindClass before that. Both method lookups go
 * through findMember(), which hands the class reference on to the returned JniMethod. The lookups
 * clear the Java exceptions they cause, because most JNI calls are not allowed while one is
 * pending.
 */
#include "stage/platform/jni/JniHelper.h"

#include <algorithm>

#include "stage/platform/Log.h"
#include "stage/platform/Utf16.h"

namespace stage {
namespace {

// Detaches a thread that JniHelper attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that were attached by someone else or created by Java, so those are
    // not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local ThreadAttachment attachment;

void clearQuietly(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

std::string dotted(const char* classPath) {
    std::string name(classPath);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

}  // namespace

JniHelper& JniHelper::getInstance() {
    static JniHelper* instance = new JniHelper();  // lives as long as the VM may be called
    return *instance;
}

// Stored without a lock, so set it before other threads call getEnv().
void JniHelper::setJavaVM(JavaVM* javaVm) { vm = javaVm; }

JNIEnv* JniHelper::getEnv() {
    if (!vm) {
        logWarning("JniHelper: no Java VM");
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching. It joins as a daemon because the VM's
    // shutdown waits for threads that are not.
    if (state != JNI_EDETACHED || vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) {
        logWarning("JniHelper: cannot attach this thread to the Java VM");
        return nullptr;
    }
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::setClassLoaderFrom(jclass hostClass) {
    JNIEnv* env = getEnv();
    if (!env || !hostClass) return false;
    // The class of a class object is java.lang.Class, which is where getClassLoader() is declared.
    jclass classClass = env->GetObjectClass(hostClass);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(hostClass, getLoader);
    env->DeleteLocalRef(classClass);
    clearQuietly(env);
    // Java reports the bootstrap loader as null, so a core class such as java.lang.String ends
    // here and an earlier loader stays in use.
    if (!loader) {
        logWarning("JniHelper: the host class has no class loader of its own");
        return false;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    // Looked up on the base class: the call still reaches the override of the actual loader, so
    // the id also fits a loader set later.
    loadClassMethod = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (classLoader) env->DeleteGlobalRef(classLoader);
    // The local reference dies with the current native frame, and it is valid on this thread only;
    // the global one serves every thread.
    classLoader = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    return true;
}

jclass JniHelper::findClass(const char* classPath) {
    JNIEnv* env = getEnv();
    if (!env || !classPath) return nullptr;
    if (!classLoader) {
        jclass cls = env->FindClass(classPath);
        clearQuietly(env);
        return cls;
    }
    // loadClass() expects dots where FindClass expects slashes: "org/glissando/Foo" becomes
    // "org.glissando.Foo".
    jstring name = newString(env, dotted(classPath));
    auto cls = static_cast<jclass>(env->CallObjectMethod(classLoader, loadClassMethod, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // ClassNotFoundException
        return nullptr;
    }
    return cls;
}

JniMethod JniHelper::findStaticMethod(const char* classPath, const char* name, const char* signature) {
    return findMember(classPath, name, signature, true);
}

JniMethod JniHelper::findMethod(const char* classPath, const char* name, const char* signature) {
    return findMember(classPath, name, signature, false);
}

JniMethod JniHelper::findMember(const char* classPath, const char* name, const char* signature, bool isStatic) {
    jclass cls = findClass(classPath);
    if (!cls || !name || !signature) return {};
    JNIEnv* env = getEnv();
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, signature) : env->GetMethodID(cls, name, signature);
    if (!id) {
        clearQuietly(env);  // NoSuchMethodError
        env->DeleteLocalRef(cls);
        return {};
    }
    // The JniMethod now owns the class reference, so it is deleted here only on the failure path
    // above.
    return JniMethod(env, cls, id);
}

namespace {

std::u16string unitsOf(JNIEnv* env, jstring string) {
    // The length counts UTF-16 units, not characters: one emoji outside the basic plane takes two.
    // GetStringRegion copies into our own buffer, so there is nothing to release afterwards.
    std::u16string units(static_cast<size_t>(env->GetStringLength(string)), u'\0');
    env->GetStringRegion(string, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return units;
}

jstring stringOf(JNIEnv* env, const std::u16string& units) {
    jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    clearQuietly(env);
    return string;
}

}  // namespace

std::string JniHelper::toUtf8(JNIEnv* env, jstring string) {
    return env && string ? utf16ToUtf8(unitsOf(env, string)) : std::string();
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    return env ? stringOf(env, utf8ToUtf16(utf8)) : nullptr;
}

std::string JniHelper::toFileName(JNIEnv* env, jstring string) {
    return env && string ? utf16ToFileName(unitsOf(env, string)) : std::string();
}

jstring JniHelper::newFileNameString(JNIEnv* env, std::string_view name) {
    return env ? stringOf(env, fileNameToUtf16(name)) : nullptr;
}

std::optional<std::string> JniHelper::takeException(JNIEnv* env) {
    if (!env) return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return std::nullopt;
    // Cleared before anything else, since the lookups and the call below must not run with an
    // exception pending. The local reference keeps the throwable alive.
    env->ExceptionClear();
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    // toString() may be overridden and throw as well; the fixed text then stands in for the
    // description.
    clearQuietly(env);
    std::string description = text ? toUtf8(env, text) : "a Java exception";
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace stage

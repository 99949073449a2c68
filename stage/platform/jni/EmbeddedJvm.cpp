#include "stage/platform/jni/EmbeddedJvm.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stage/platform/Log.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JvmLibrary.h"

namespace stage {
namespace {}  // namespace

// Under "C" Java could not open a recording with a Chinese name.
// The locale and environment change only here and at the JVM's start, on the main thread
// during start-up, which is why the thread-safety check is off for these lines.
void EmbeddedJvm::preferUtf8Environment() {
    // NOLINTBEGIN(concurrency-mt-unsafe)
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const bool utf8 = std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, before.c_str());
    if (!utf8) setenv("LC_ALL", "C.UTF-8", 1);
    // NOLINTEND(concurrency-mt-unsafe)
}

JNIEnv* EmbeddedJvm::start(const std::string& classPath) {
    const JvmLibrary* library = JvmLibrary::load();
    if (!library) return nullptr;
    if (library->hasCreatedJavaVm()) {
        logWarning("EmbeddedJvm: a Java VM runs already in this process");
        return nullptr;
    }
    preferUtf8Environment();
    // The VM sets the process locale from the environment; the program's own number
    // formatting and parsing must not change with it.
    const std::string locale = std::setlocale(LC_ALL, nullptr);  // NOLINT(concurrency-mt-unsafe)

    // Start-up time over peak speed: the host's methods are short. The serial collector
    // suits a heap of lists and strings and keeps none of G1's tables and threads (1.4 MB
    // less at the program's peak); the class-data archive the JDK ships holds objects for
    // G1 only, which costs the start some 4 ms. No performance-data file in /tmp either. The host holds lists and strings: a heap
    // bounded far below a quarter of the machine's memory (the default) keeps the
    // collector's tables to its size and the archived objects mapped where they lie (1 MB).
    // -Xrs: the signals that end a process (SIGHUP, SIGINT, SIGQUIT, SIGTERM) stay the
    // program's, which ends through its own loop rather than Java's shutdown.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    std::vector<JavaVMOption> options = {
        {classPathOption.data(), nullptr},
        {const_cast<char*>("-Xshare:auto"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint result = library->createJavaVm(&vm, &env, &args);

    std::setlocale(LC_ALL, locale.c_str());  // NOLINT(concurrency-mt-unsafe)
    if (result != JNI_OK) {
        logWarning("EmbeddedJvm: the Java VM did not start (error %d)", static_cast<int>(result));
        return nullptr;
    }
    JniHelper::getInstance().setJavaVM(vm);
    return static_cast<JNIEnv*>(env);
}

}  // namespace stage

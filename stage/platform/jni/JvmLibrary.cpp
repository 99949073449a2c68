/*
 * Turns a list of places into two callable JNI entry points. load() runs open() once; open() has
 * find() pick a path, loads the library there and looks up both entries, and only when both exist
 * does it make the object through which callers reach them.
 */
#include "stage/platform/jni/JvmLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "stage/platform/Log.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

fs::path libraryIn(const fs::path& javaHome) {
    // With an error code to fill, the check does not throw: a missing or unreadable path just
    // gives an empty result.
    std::error_code ignored;
    fs::path library = javaHome / "lib/server/libjvm.so";
    return fs::is_regular_file(library, ignored) ? library : fs::path();
}

// The home of the first `java` on the search path, through its links (Debian's
// alternatives lead from /usr/bin/java to the JDK's bin/java).
fs::path homeOfJavaOnPath(const std::string& path) {
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const fs::path java = fs::path(folder) / "java";
        if (::access(java.c_str(), X_OK) != 0) continue;
        std::error_code error;
        const fs::path resolved = fs::canonical(java, error);
        // Two levels up from the real file: /opt/jdk/bin/java gives /opt/jdk. A path that cannot
        // be resolved moves the search on to the next folder.
        if (!error) return resolved.parent_path().parent_path();
    }
    return {};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from null, so an unset variable reads as empty, which find()
    // skips.
    return value ? value : "";
}

template <class Function>
Function entry(void* library, const char* name) {
    return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

JvmLibrary::Places JvmLibrary::getProcessPlaces() {
    return {environment("JAVA_HOME"), "/usr/lib/jvm/default-java", environment("PATH")};
}

fs::path JvmLibrary::find(const Places& places) {
    if (!places.javaHome.empty())
        if (fs::path library = libraryIn(places.javaHome); !library.empty()) return library;
    if (!places.defaultJava.empty())
        if (fs::path library = libraryIn(places.defaultJava); !library.empty()) return library;
    // Only the first `java` that resolves counts: if its home holds no libjvm.so, the result is
    // empty and later folders are not tried.
    const fs::path home = homeOfJavaOnPath(places.path);
    return home.empty() ? fs::path() : libraryIn(home);
}

const JvmLibrary* JvmLibrary::open() {
    const fs::path path = find(getProcessPlaces());
    if (path.empty()) {
        logWarning("no Java runtime found (JAVA_HOME, /usr/lib/jvm/default-java, java on PATH): install %s",
                   kRuntimePackage);
        return nullptr;
    }
    // Never closed: a VM, once made, lives until the process ends.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto create = library ? entry<CreateJavaVm>(library, "JNI_CreateJavaVM") : nullptr;
    auto created = library ? entry<GetCreatedJavaVms>(library, "JNI_GetCreatedJavaVMs") : nullptr;
    if (!create || !created) {
        // dlerror() may have nothing to report, and %s needs a string, hence the fallback text.
        const char* reason = ::dlerror();
        logWarning("cannot load the Java runtime %s (%s): install %s", path.c_str(), reason ? reason : "no JNI entry",
                   kRuntimePackage);
        return nullptr;
    }
    logPrint(LogPriority::Debug, kEngineLogTag, "Java runtime: %s", path.c_str());
    return new JvmLibrary(create, created);
}

const JvmLibrary* JvmLibrary::load() {
    // The static is initialised once, even if threads race here. A null result is kept too, so a
    // failed search is neither repeated nor logged again.
    static const JvmLibrary* const library = open();
    return library;
}

jint JvmLibrary::createJavaVm(JavaVM** vm, void** env, JavaVMInitArgs* args) const { return create(vm, env, args); }

bool JvmLibrary::hasCreatedJavaVm() const {
    JavaVM* vm = nullptr;
    jsize count = 0;
    // Room for one VM is enough, since only the count matters; a failed call reads as none.
    return created(&vm, 1, &count) == JNI_OK && count > 0;
}

}  // namespace stage

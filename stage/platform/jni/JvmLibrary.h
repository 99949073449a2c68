#pragma once
// The Java VM's shared library (libjvm.so), found and loaded at run time the way the
// `java` launcher finds a runtime, so the program carries no library path of the one JDK
// it was built with: $JAVA_HOME, then the system's default Java, then the `java` on PATH.
#include <jni.h>

#include <filesystem>
#include <string>

namespace stage {

class JvmLibrary {
public:
    // Where to look, in this order; an empty entry is skipped.
    struct Places {
        std::string javaHome;               // $JAVA_HOME
        std::filesystem::path defaultJava;  // the system's default Java home
        std::string path;                   // $PATH, searched for `java`
    };
    // The package that supplies a runtime, named to the person when none is found.
    static constexpr const char* kRuntimePackage = "openjdk-17-jre-headless";

    // This process's places: $JAVA_HOME, /usr/lib/jvm/default-java and $PATH.
    static Places getProcessPlaces();
    // The first libjvm.so the places lead to; empty when there is none.
    static std::filesystem::path find(const Places& places);
    // The library of this process, loaded on the first call; null, with one warning
    // naming what to install, when none can be found or loaded.
    static const JvmLibrary* load();

    jint createJavaVm(JavaVM** vm, void** env, JavaVMInitArgs* args) const;
    bool hasCreatedJavaVm() const;

private:
    using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
    using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

    JvmLibrary(CreateJavaVm createEntry, GetCreatedJavaVms createdEntry) : create(createEntry), created(createdEntry) {}
    static const JvmLibrary* open();

    CreateJavaVm create;
    GetCreatedJavaVms created;
};

}  // namespace stage

#include "host/desktop/native/HostJvm.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "host/desktop/native/HostNatives.h"
#include "host/desktop/native/ProgramFiles.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/jni/EmbeddedJvm.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JniLocalFrame.h"

using stage::JniHelper;

namespace {

constexpr const char* kHostJarName = "glissando-host.jar";

// What start() was handed: the natives and their recorder, owned by the program.
HostNatives* natives = nullptr;

bool configureHost(JNIEnv* env, const HostJvm::Options& options) {
    const stage::JniMethod configure = JniHelper::getInstance().findStaticMethod(HostNatives::kAppActivityClass,
                                                                                 "configure", "(Ljava/lang/String;I)V");
    if (!configure) return false;
    env->CallStaticVoidMethod(configure.getClass(), configure.getId(),
                              JniHelper::newFileNameString(env, options.dataDir), static_cast<jint>(options.giftCount));
    return !JniHelper::takeException(env);
}

// Beside the executable in a build, in its share folder once installed.
std::string findHostJar() {
    // With an error code, exists() answers false on a failed check instead of throwing, and the
    // search goes on to the share folder.
    std::error_code ignored;
    const std::filesystem::path beside = ProgramFiles::getExecutableFolder() / kHostJarName;
    if (std::filesystem::exists(beside, ignored)) return beside.string();
    return (ProgramFiles::getShareFolder() / kHostJarName).string();
}

}  // namespace

JNIEnv* HostJvm::start(const Options& options, HostNatives& hostNatives) {
    const std::string jar = options.hostJar.empty() ? findHostJar() : options.hostJar;
    if (access(jar.c_str(), R_OK) != 0) {
        stage::logWarning("HostJvm: no host jar at %s", jar.c_str());
        return nullptr;
    }
    JNIEnv* env = stage::EmbeddedJvm::start(jar);
    if (!env) return nullptr;
    stage::JniLocalFrame frame(env);
    // The host's classes come from the class path here; JNI's FindClass on the thread that
    // made the VM sees them, and its loader becomes the one the app's lookups go through.
    jclass nativeMedia = env->FindClass(HostNatives::kNativeMediaClass);
    if (!nativeMedia || !JniHelper::getInstance().setClassLoaderFrom(nativeMedia) ||
        !hostNatives.registerWith(env, nativeMedia) || !configureHost(env, options)) {
        JniHelper::takeException(env);
        stage::logWarning("HostJvm: %s does not hold a working desktop host", jar.c_str());
        return nullptr;
    }
    natives = &hostNatives;
    return env;
}

JNIEnv* HostJvm::getEnv() { return natives ? JniHelper::getInstance().getEnv() : nullptr; }

void HostJvm::shutdown() {
    if (!natives) return;
    natives->stopRecording();
    stage::SoundPlayer::getInstance().stopMusic();
}

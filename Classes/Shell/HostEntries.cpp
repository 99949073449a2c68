/*
 * Binds four native methods to the host activity class and carries their calls over to the main
 * thread. Each entry turns its Java string into a C++ string in the lambda's capture, still on the
 * calling thread, because the environment pointer belongs to that thread and the string reference
 * ends with the call. The lambda then holds only plain values.
 */
#include "Classes/Shell/HostEntries.h"

#include <string>

#include "Classes/Panels/RecordLayer.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Play/RecordControl.h"
#include "Classes/ZP/HostClass.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JniLocalFrame.h"

using stage::JniHelper;

namespace {

void recordFailed(JNIEnv* env, jclass, jstring why) {
    stage::SceneManager::getInstance().runOnMainThread(
        [why = JniHelper::toUtf8(env, why)] { RecordControl::failRunning(why); });
}

void showNotice(JNIEnv* env, jclass, jstring text) {
    stage::SceneManager::getInstance().runOnMainThread(
        [text = JniHelper::toUtf8(env, text)] { PlayNotice::showOnRunningScreen(text); });
}

void showNoticeFor(JNIEnv* env, jclass, jstring text, jdouble seconds) {
    stage::SceneManager::getInstance().runOnMainThread([text = JniHelper::toUtf8(env, text), seconds] {
        PlayNotice::showOnRunningScreen(text, static_cast<float>(seconds));
    });
}

void playbackFinished(JNIEnv* env, jclass, jstring name) {
    stage::SceneManager::getInstance().runOnMainThread(
        [name = JniHelper::toFileName(env, name)] { RecordLayer::playbackFinishedOnRunningScreen(name); });
}

// The cast drops the function's type, so nothing checks it against the signature:
// "(Ljava/lang/String;D)V" needs a jstring and a jdouble after the environment and the class.
template <class F>
JNINativeMethod bind(const char* name, const char* signature, F* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

void HostEntries::registerWith(JNIEnv* env) {
    if (!env) return;
    stage::JniLocalFrame frame(env);
    jclass host = JniHelper::getInstance().findClass(kAppActivityClass);
    if (!host) return;
    const JNINativeMethod entries[] = {
        bind("recordFailed", "(Ljava/lang/String;)V", recordFailed),
        bind("showNotice", "(Ljava/lang/String;)V", showNotice),
        bind("showNoticeFor", "(Ljava/lang/String;D)V", showNoticeFor),
        bind("playbackFinished", "(Ljava/lang/String;)V", playbackFinished),
    };
    // One at a time: Java refuses a whole list when the class lacks one of them.
    for (const JNINativeMethod& entry : entries) {
        if (env->RegisterNatives(host, &entry, 1) == JNI_OK) continue;
        // A failed registration leaves a Java exception pending, and it has to be taken before the
        // next RegisterNatives call.
        JniHelper::takeException(env);
        stage::log("host entries: the host has no native %s", entry.name);
    }
}

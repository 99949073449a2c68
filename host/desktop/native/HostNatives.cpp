/*
 * Carries out the Java host's native calls and passes news back to Java. registerWith binds the
 * free functions below to the Java class and puts its object in `bound`, through which they reach
 * the recorder and the playback number; once that is null, those calls do nothing or answer with a
 * refusal. The recorder's failure and gap handlers go the other way, through callHostLater to the
 * main thread. The end of a playback is found by a check that queues itself again until the music
 * stops or the playback number has moved on.
 */
#include "host/desktop/native/HostNatives.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "host/desktop/media/Mp3Duration.h"
#include "host/desktop/media/Mp3Recorder.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/platform/jni/JniLocalFrame.h"

using stage::JniHelper;

namespace {

// The object the natives act for: a native method has no other way to its program.
HostNatives* bound = nullptr;

void pushQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) stage::logWarning("HostNatives: cannot ask the loop to quit: %s", SDL_GetError());
}

// Null when the recording runs, else why it cannot.
jstring startCaptureNative(JNIEnv* env, jclass, jstring path) {
    // With no object left the answer must still be a reason, as null would tell Java that the
    // recording runs.
    return bound ? bound->startCapture(env, path) : JniHelper::newString(env, "the program is ending");
}

// A static method of the host that takes one string, or none without `text`.
void callHost(const char* hostClass, const char* method, const std::optional<std::string>& text) {
    // The signature has to match the arguments passed below. An empty string still counts as text
    // and selects the one-argument form; only nullopt selects "()V".
    const stage::JniMethod found =
        JniHelper::getInstance().findStaticMethod(hostClass, method, text ? "(Ljava/lang/String;)V" : "()V");
    if (!found) return stage::logWarning("HostNatives: the host has no %s for: %s", method, text.value_or("").c_str());
    JNIEnv* env = found.getEnv();
    // Called from the main loop, no return to Java would free the string made below; the frame
    // does.
    stage::JniLocalFrame frame(env);
    if (text)
        env->CallStaticVoidMethod(found.getClass(), found.getId(), JniHelper::newString(env, *text));
    else
        env->CallStaticVoidMethod(found.getClass(), found.getId());
    if (auto thrown = JniHelper::takeException(env))
        stage::logWarning("HostNatives: %s threw %s", method, thrown->c_str());
}

// The same on the main thread: never on the encoder's, which stop() may be waiting for
// while the host holds its lock.
void callHostLater(const char* hostClass, const char* method, const std::string& text) {
    // The text is copied into the task but the two names are kept as bare pointers, so callers
    // must pass literals or constants that outlive the wait.
    stage::SceneManager::getInstance().runOnMainThread(
        [hostClass, method, text] { callHost(hostClass, method, text); });
}

// Once a frame, until the playback `number` has run out on its own: then the host hears
// that it ended.
void watchPlayback(unsigned number) {
    stage::SceneManager::getInstance().runOnMainThread([number] {
        // The number is compared before the player is asked, since the player may already be on
        // another file. If playback 3 is stopped the number becomes 4, and the watch for 3 ends
        // here without telling the host.
        if (!bound || !bound->isCurrentPlayback(number)) return;
        if (stage::SoundPlayer::getInstance().isMusicPlaying()) return watchPlayback(number);
        callHost(HostNatives::kAppActivityClass, "playbackEnded", std::nullopt);
    });
}

void tellHostCaptureFailed(const std::string& why, bool kept) {
    callHostLater(HostNatives::kRecordingsClass, kept ? "captureFailedKeeping" : "captureFailedLosing", why);
}

// Null when the folder is there, else why it cannot be.
jstring makeFolders(JNIEnv* env, jclass, jstring path) {
    const std::filesystem::path folder = JniHelper::toFileName(env, path);
    std::error_code error, ignored;
    std::filesystem::create_directories(folder, error);
    // create_directories also returns false for a folder that was already there, so the outcome is
    // judged by what now stands at the path.
    if (std::filesystem::is_directory(folder, ignored)) return nullptr;
    return JniHelper::newString(env, std::filesystem::exists(folder, ignored) ? "not a folder" : error.message());
}

jboolean exists(JNIEnv* env, jclass, jstring path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link counts as existing here, while isFile, which
    // follows them, says no.
    return ::lstat(JniHelper::toFileName(env, path).c_str(), &status) == 0 ? JNI_TRUE : JNI_FALSE;
}

jboolean isFile(JNIEnv* env, jclass, jstring path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(JniHelper::toFileName(env, path), ignored) ? JNI_TRUE : JNI_FALSE;
}

// Null when `target`, made under a name no file had, holds all of `source`; else why not
// (kNameTaken when a file has the name). A copy cut short (a full disk) goes again.
jstring copyFile(JNIEnv* env, jclass, jstring source, jstring target) {
    const std::filesystem::path to = JniHelper::toFileName(env, target);
    std::error_code error, ignored;
    if (std::filesystem::copy_file(JniHelper::toFileName(env, source), to, error)) return nullptr;
    // This return must come before the removal below, which would otherwise delete the file that
    // already had the name.
    if (error == std::errc::file_exists) return JniHelper::newString(env, HostNatives::kNameTaken);
    std::filesystem::remove(to, ignored);
    return JniHelper::newString(env, error.message());
}

void tellHostOfGap(double seconds) {
    char text[128];
    // A gap of 1.26 reads as "1.3 s". The call below makes a std::string of the text, so nothing
    // refers to this buffer once the function returns.
    std::snprintf(text, sizeof text, "This take has a gap of %.1f s: the sound could not be made in time", seconds);
    stage::logWarning("%s", text);
    callHostLater(HostNatives::kAppActivityClass, "tellNotice", text);
}

void stopCapture(JNIEnv*, jclass) {
    if (bound) bound->stopRecording();
}

jboolean playFile(JNIEnv* env, jclass, jstring path) {
    const bool playing = stage::SoundPlayer::getInstance().playMusic(JniHelper::toFileName(env, path));
    // Told of a failed start too: the number moves on either way, which ends the watch of the
    // playback before it.
    if (bound) bound->playStarted(playing);
    return playing ? JNI_TRUE : JNI_FALSE;
}

void stopPlayback(JNIEnv*, jclass) {
    // Moving the number on keeps a stop the host asked for from being reported as a playback that
    // ran out.
    if (bound) bound->playStopped();
    stage::SoundPlayer::getInstance().stopMusic();
}

jdouble duration(JNIEnv* env, jclass, jstring path) { return Mp3Duration::secondsOf(JniHelper::toFileName(env, path)); }

jboolean quitOnSecondPressNative(JNIEnv*, jclass) { return bound && bound->quitOnSecondPress() ? JNI_TRUE : JNI_FALSE; }

template <stage::LogPriority priority>
void logLine(JNIEnv* env, jclass, jstring message) {
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    stage::logPrint(priority, "AppActivity", "%s", JniHelper::toUtf8(env, message).c_str());
}

template <class F>
JNINativeMethod bind(const char* name, const char* signature, F* function) {
    // The cast drops the function's type, so the compiler cannot catch a signature string that
    // disagrees with the C++ parameters.
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

HostNatives::HostNatives() : quitHandler(pushQuitEvent) {
    recorder.setFailureHandler(tellHostCaptureFailed);
    recorder.setGapHandler(tellHostOfGap);
}

HostNatives::~HostNatives() {
    // Stops while the hooks and `bound` are still in place. The pointer is then cleared only if it
    // is still this object's, as another may have registered since.
    stopRecording();
    if (bound == this) bound = nullptr;
}

bool HostNatives::registerWith(JNIEnv* env, jclass nativeMedia) {
    const JNINativeMethod methods[] = {
        bind("startCapture", "(Ljava/lang/String;)Ljava/lang/String;", startCaptureNative),
        bind("stopCapture", "()V", stopCapture),
        bind("makeFolders", "(Ljava/lang/String;)Ljava/lang/String;", makeFolders),
        bind("exists", "(Ljava/lang/String;)Z", exists),
        bind("isFile", "(Ljava/lang/String;)Z", isFile),
        bind("copyFile", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", copyFile),
        bind("playFile", "(Ljava/lang/String;)Z", playFile),
        bind("stopPlayback", "()V", stopPlayback),
        bind("duration", "(Ljava/lang/String;)D", duration),
        bind("quitOnSecondPress", "()Z", quitOnSecondPressNative),
        bind("log", "(Ljava/lang/String;)V", logLine<stage::LogPriority::Info>),
        bind("warn", "(Ljava/lang/String;)V", logLine<stage::LogPriority::Warn>),
        bind("debug", "(Ljava/lang/String;)V", logLine<stage::LogPriority::Debug>),
    };
    // Set before registering, so a native finds its object from the first call Java can make.
    bound = this;
    if (env->RegisterNatives(nativeMedia, methods, static_cast<jint>(std::size(methods))) == JNI_OK) return true;
    stage::logWarning("HostNatives: cannot register the native media methods: %s",
                      JniHelper::takeException(env).value_or("refused").c_str());
    return false;
}

void HostNatives::setRecordingHooks(RecordingStarted started, std::function<void()> stopped) {
    recordingStarted = std::move(started);
    recordingStopped = std::move(stopped);
}

void HostNatives::stopRecording() {
    recorder.stop();
    // Runs on every call, even when nothing was being recorded, so the hook must bear a stop
    // without a start.
    if (recordingStopped) recordingStopped();
}

jstring HostNatives::startCapture(JNIEnv* env, jstring path) {
    const std::string mp3 = JniHelper::toFileName(env, path);
    if (!recorder.start(mp3))
        return JniHelper::newString(env, recorder.wasNameTaken() ? kNameTaken : recorder.getStartFailure());
    // The clock holds a bare pointer to this object, so whoever keeps it must drop it before the
    // object goes.
    if (recordingStarted) recordingStarted(mp3, [this] { return recorder.getHeardSeconds(); });
    return nullptr;
}

void HostNatives::playStarted(bool playing) {
    ++playbackNumber;
    if (playing) watchPlayback(playbackNumber);
}

// The first press of a pair starts the time in which a second one quits.
bool HostNatives::quitOnSecondPress() {
    const double now = stage::SceneManager::getInstance().getTotalTime();
    // Presses at 10.0 and 11.5 quit. With presses at 10.0, 12.5 and 14.0, the second comes too
    // late and becomes a new first press, so the third quits.
    if (firstPressAt && now - *firstPressAt <= kQuitAgainSeconds) {
        // Cleared first, so a further press starts a new pair instead of quitting again.
        firstPressAt.reset();
        quitHandler();
        return true;
    }
    firstPressAt = now;
    return false;
}

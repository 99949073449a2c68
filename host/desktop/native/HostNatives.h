#pragma once
// The C++ side of the Java host's native methods (org.glissando.host.NativeMedia): the
// recorder of the app's own mix, playback through the sound player, recording lengths,
// quitting and the log.
#include <jni.h>

#include <functional>
#include <string>

class HostNatives {
public:
    // The Java class path of the class whose natives these are.
    static constexpr const char* kNativeMediaClass = "org/glissando/host/NativeMedia";
    // The host activity, whose configure() the launcher calls, and which hears when a
    // recording played to its end.
    static constexpr const char* kAppActivityClass = "org/glissando/host/AppActivity";
    // What startCapture answers when a file has the recording's name already.
    static constexpr const char* kNameTaken = "name taken";
    // The host class that hears when a recording stops on an error.
    static constexpr const char* kRecordingsClass = "org/glissando/host/Recordings";

    // Binds the natives to `nativeMedia`. False, with a log line, if Java refuses.
    static bool registerWith(JNIEnv* env, jclass nativeMedia);

    // How long after a first back key on a play screen a second one quits, in the
    // engine's time.
    static constexpr double kQuitAgainSeconds = 2.0;

    // What the host's "quit" does (KeyBackClick); by default an SDL quit event, so the
    // program ends through its loop as when the window is closed.
    static void setQuitHandler(std::function<void()> handler);

    // How far a running recording has got, in seconds of its sound.
    using RecordingClock = std::function<double()>;
    // Told when a recording starts, with the path of its MP3 and its clock, and when it ends.
    static void setRecordingHooks(std::function<void(const std::string& mp3Path, RecordingClock clock)> started,
                                  std::function<void()> stopped);

    // Finishes a running recording as a playable file; harmless when none runs.
    static void stopRecording();
    static bool isRecording();
};

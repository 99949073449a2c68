#pragma once
// The C++ side of the Java host's native methods (org.glissando.host.NativeMedia): the
// recorder of the app's own mix, playback through the sound player, recording lengths,
// quitting and the log. The program owns one, with the recorder and its wiring, and
// hands it to the host's VM (HostJvm::start); the natives reach it until it goes.
#include <jni.h>

#include <functional>
#include <optional>
#include <string>

#include "host/desktop/media/Mp3Recorder.h"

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

    HostNatives();
    // Finishes a running recording; from then on the natives find no object and do nothing.
    ~HostNatives();
    HostNatives(const HostNatives&) = delete;
    HostNatives& operator=(const HostNatives&) = delete;

    // Binds the natives to `nativeMedia` and to this object, which they reach until it
    // goes. False, with a log line, if Java refuses.
    bool registerWith(JNIEnv* env, jclass nativeMedia);

    // How long after a first back key on a play screen a second one quits, in the
    // engine's time.
    static constexpr double kQuitAgainSeconds = 2.0;

    // What the host's "quit" does (KeyBackClick); by default an SDL quit event, so the
    // program ends through its loop as when the window is closed.
    void setQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }

    // How far a running recording has got, in seconds of its sound.
    using RecordingClock = std::function<double()>;
    using RecordingStarted = std::function<void(const std::string& mp3Path, RecordingClock clock)>;
    // Told when a recording starts, with the path of its MP3 and its clock, and when it ends.
    void setRecordingHooks(RecordingStarted started, std::function<void()> stopped);

    // Finishes a running recording as a playable file; harmless when none runs.
    void stopRecording();
    bool isRecording() const { return recorder.isRecording(); }

    // What the natives do, for them alone.
    jstring startCapture(JNIEnv* env, jstring path);
    void playStarted(bool playing);
    void playStopped() { ++playbackNumber; }
    bool isCurrentPlayback(unsigned number) const { return number == playbackNumber; }
    bool quitOnSecondPress();

private:
    Mp3Recorder recorder;
    RecordingStarted recordingStarted;
    std::function<void()> recordingStopped;
    std::function<void()> quitHandler;
    // When the first back key of a pair came, in the engine's time.
    std::optional<double> firstPressAt;
    // Each playback started or stopped takes the next number; a watch of an older one ends.
    unsigned playbackNumber = 0;
};

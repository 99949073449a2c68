#pragma once
// The Java VM of the desktop program, with the desktop host (glissando-host.jar) loaded
// and its native methods bound, so the app reaches AppActivity over real JNI as it does
// on Android. One per process: start it before the app-init entry, shut it down after
// the loop.
#include <jni.h>

#include <string>

class HostNatives;

class HostJvm {
public:
    struct Options {
        std::string dataDir;  // the recordings are in its "recordings"; empty: the XDG data folder
        int giftCount = 0;    // --gift-count
        std::string hostJar;  // empty: glissando-host.jar next to the executable, else in the share folder
    };

    // Starts the VM, binds the natives to `natives` (not owned; it outlives the run),
    // hands the options to the host and leaves the JNI helper ready (VM and the host's
    // class loader). Null, with a log line, on failure: the program can still run, every
    // host call then reading as missing.
    static JNIEnv* start(const Options& options, HostNatives& natives);
    // The calling thread's environment; null before start.
    static JNIEnv* getEnv();
    // Finishes a running recording as a playable file and stops playback. The VM itself
    // stays up (it cannot be restarted) until the process ends.
    static void shutdown();
};

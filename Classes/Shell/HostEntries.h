#pragma once
// What the host can tell the app: native methods of the host activity that the core
// implements, bound to the host class at app init. A host may call them from any
// thread; each is carried out on the main thread before the next frame.
//   static native void recordFailed(String why)  a recording could not start, or
//                                                stopped on an error: the record
//                                                control stops, and a notice says why
//   static native void showNotice(String text)   a short line over the play screen
//                                                (Classes/Play/PlayNotice.h)
//   static native void showNoticeFor(String text, double seconds)
//                                                the same, shown for that long
//   static native void playbackFinished(String name)
//                                                the recording `name` (as the app
//                                                named it) played to its end: an open
//                                                recordings list shows it stopped
// A host class that declares only some of them gets those; one without any is fine.
#include <jni.h>

class HostEntries {
public:
    static void registerWith(JNIEnv* env);
};

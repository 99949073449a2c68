#pragma once
// Starts the one Java VM a desktop process can host, inside the process, the way an
// Android app finds one already running. A VM cannot be restarted once destroyed, so it
// is left running until the process ends.
#include <jni.h>

#include <string>

namespace stage {

class EmbeddedJvm {
public:
    // Starts the VM with `classPath` (entries joined by ':'; may be empty), tuned to start
    // fast, and hands it to JniHelper. The process keeps its own locale and its own
    // handlers for SIGHUP, SIGINT, SIGQUIT and SIGTERM: a signal ends the program through
    // its own loop, not through Java's shutdown. Null, with a log line, when no Java runtime is
    // installed (see JvmLibrary), no VM could start or one runs already.
    static JNIEnv* start(const std::string& classPath);

    // What start() does first: Java takes its file name encoding from the locale the
    // environment names, so one that names no UTF-8 locale gets LC_ALL=C.UTF-8. A process
    // that starts its VM once other threads run calls this before it makes any, as
    // changing the environment then could race with their reading it.
    static void preferUtf8Environment();
};

}  // namespace stage

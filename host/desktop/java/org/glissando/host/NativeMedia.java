package org.glissando.host;

/**
 * What the desktop launcher does for the host in C++: capture of the app's own mix into
 * an MP3, playback of a recording, a recording's length, quitting, and the log. The
 * launcher registers these methods before the app starts. Paths are text as the app's
 * bridge sends them: bytes of a name that are not UTF-8 as lone surrogates.
 */
final class NativeMedia {
    private NativeMedia() {}

    /** What startCapture answers when a file has that name already. */
    static final String NAME_TAKEN = "name taken";

    /**
     * Starts writing the mix into a new MP3 at `path`, made under that name at once: null
     * then, else why it cannot (NAME_TAKEN when a file has the name). A recording that
     * later stops on an error is told to Recordings.captureFailedKeeping or
     * captureFailedLosing.
     */
    static native String startCapture(String path);
    /** Makes the folder and those above it: null then, else why it cannot. */
    static native String makeFolders(String path);
    /** Whether a file (or a link, or anything) has the name. */
    static native boolean exists(String path);
    /** Whether the name is a regular file's, links followed. */
    static native boolean isFile(String path);
    /**
     * Copies `source` into a new file at `target`, never over one: null then, else why not
     * (NAME_TAKEN when a file has the name). A copy cut short leaves no file.
     */
    static native String copyFile(String source, String target);
    /** Finishes the running recording as a playable file; nothing if none runs. */
    static native void stopCapture();
    static native boolean playFile(String path);
    static native void stopPlayback();
    /** Seconds; 0.0 for a file that is missing or not MP3. */
    static native double duration(String path);
    /**
     * Ends the program through its own loop, as closing the window does, when a first
     * call came at most two seconds before (in the app's time): true then. Otherwise this
     * call is the first of a pair, and false.
     */
    static native boolean quitOnSecondPress();
    /** A line of the program's log under the tag "AppActivity", for the person to read. */
    static native void log(String message);
    /** Something failed and the program goes on: a warning under "AppActivity". */
    static native void warn(String message);
    /** A debug line under "AppActivity", on the console only when asked for. */
    static native void debug(String message);
}

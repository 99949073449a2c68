package org.glissando.host;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.time.Clock;
import java.time.Instant;
import java.time.LocalDateTime;
import java.time.ZoneOffset;
import java.time.format.DateTimeFormatter;

/** The recordings folder, and the one recording that may be running. */
final class Recordings {
    private static final DateTimeFormatter NAME = DateTimeFormatter.ofPattern("yyyy-MM-dd HH.mm.ss");

    private static String configuredDataFolder = "";
    // Why the folder could not be made the last time, in the system's words; null if it was.
    private static String folderFailure;
    private static Clock clock = Clock.systemDefaultZone();

    private Recordings() {}

    static synchronized void setDataFolder(String folder) {
        configuredDataFolder = folder;
    }

    /** For tests and demos: recordings are named as if it were always this moment (UTC). */
    static synchronized void fixClock(long epochSecond) {
        clock = Clock.fixed(Instant.ofEpochSecond(epochSecond), ZoneOffset.UTC);
    }

    // As text, as the natives and the app name it: a folder whose name is not UTF-8 holds
    // lone surrogates for those bytes (see AppActivity.getSavePath), which no Path can
    // hold, so the natives make it and look into it.
    private static synchronized String folderText() {
        String data = configuredDataFolder.isEmpty() ? UserFolders.dataFolder("").toString() : configuredDataFolder;
        return data + "/recordings";
    }

    /** The folder, made on first use. */
    static synchronized String folder() {
        String folder = folderText();
        folderFailure = NativeMedia.makeFolders(folder);
        if (folderFailure != null)
            NativeMedia.warn("cannot make the recordings folder " + folder + ": " + folderFailure);
        return folder;
    }

    /** Ends a running recording first; a new one never takes the name of an existing file. */
    static synchronized void start() {
        NativeMedia.stopCapture();
        String name = NAME.format(LocalDateTime.now(clock)) + ".mp3";
        String folder = folder();
        if (folderFailure != null) {
            NativeMedia.warn("cannot start a recording: no folder " + folder);
            AppActivity.tellRecordFailed("cannot make " + folder + " (" + folderFailure + "); nothing was saved");
            return;
        }
        try {
            String target = UniqueFile.make(folder, name, Recordings::capture);
            NativeMedia.log("recording into " + target);
        } catch (IOException e) {
            NativeMedia.warn("cannot start a recording: " + e);
            AppActivity.tellRecordFailed("cannot write in " + folder + " (" + e.getMessage() + "); nothing was saved");
        }
    }

    // A name is free when neither the recording nor its notes (".mid") have it. The
    // recorder itself makes its file exclusively, so a name another program takes
    // meanwhile moves this recording on to the next.
    private static void capture(String target) throws IOException {
        if (NativeMedia.exists(target) || NativeMedia.exists(takeOf(target)))
            throw new FileAlreadyExistsException(target);
        String failure = NativeMedia.startCapture(target);
        if (NativeMedia.NAME_TAKEN.equals(failure))
            throw new FileAlreadyExistsException(target);
        if (failure != null)
            throw new IOException(failure);
    }

    /** The file of a recording's notes, beside it. */
    static String takeOf(String recording) {
        int dot = recording.lastIndexOf('.');
        return (dot > recording.lastIndexOf('/') + 1 ? recording.substring(0, dot) : recording) + ".mid";
    }

    /** The recorder stopped on an error; what it wrote before is a playable file. */
    static void captureFailedKeeping(String why) {
        NativeMedia.warn("the recording stopped: " + why);
        AppActivity.tellRecordFailed(why + "; what was recorded before it is kept");
    }

    /** The recorder stopped on an error before any sound reached its file, which is gone. */
    static void captureFailedLosing(String why) {
        NativeMedia.warn("the recording stopped: " + why);
        AppActivity.tellRecordFailed(why + "; nothing was saved");
    }

    static synchronized void stop() {
        NativeMedia.stopCapture();
    }

    /**
     * A recording's file as text, for the natives: a name whose bytes are not UTF-8 arrives
     * with them as lone surrogates, which the natives read back. It makes no folder.
     */
    static String filePath(String name) {
        return folderText() + "/" + name;
    }
}

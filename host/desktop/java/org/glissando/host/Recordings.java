package org.glissando.host;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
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

    private static synchronized Path folderPath() {
        return UserFolders.dataFolder(configuredDataFolder).resolve("recordings");
    }

    /** The folder, made on first use. */
    static synchronized Path folder() {
        Path folder = folderPath();
        try {
            Files.createDirectories(folder);
            folderFailure = null;
        } catch (IOException e) {
            NativeMedia.warn("cannot make the recordings folder " + folder + ": " + e);
            folderFailure = AppActivity.reasonOf(e);
        }
        return folder;
    }

    /** Ends a running recording first; a new one never takes the name of an existing file. */
    static synchronized void start() {
        NativeMedia.stopCapture();
        String name = NAME.format(LocalDateTime.now(clock)) + ".mp3";
        Path folder = folder();
        if (folderFailure != null) {
            NativeMedia.warn("cannot start a recording: no folder " + folder);
            AppActivity.tellRecordFailed("cannot make " + folder + " (" + folderFailure + "); nothing was saved");
            return;
        }
        try {
            Path target = UniqueFile.make(folder, name, Recordings::capture);
            NativeMedia.log("recording into " + target);
        } catch (IOException e) {
            NativeMedia.warn("cannot start a recording: " + e);
            AppActivity.tellRecordFailed("cannot write in " + folder + " (" + e.getMessage() + "); nothing was saved");
        }
    }

    // A name is free when neither the recording nor its notes (".mid") have it. The
    // recorder itself makes its file exclusively, so a name another program takes
    // meanwhile moves this recording on to the next.
    private static void capture(Path target) throws IOException {
        if (Files.exists(target, LinkOption.NOFOLLOW_LINKS) || Files.exists(takeOf(target), LinkOption.NOFOLLOW_LINKS))
            throw new FileAlreadyExistsException(target.toString());
        String failure = NativeMedia.startCapture(target.toString());
        if (NativeMedia.NAME_TAKEN.equals(failure))
            throw new FileAlreadyExistsException(target.toString());
        if (failure != null)
            throw new IOException(failure);
    }

    /** The file of a recording's notes, beside it. */
    static Path takeOf(Path recording) {
        String name = recording.getFileName().toString();
        int dot = name.lastIndexOf('.');
        return recording.resolveSibling((dot > 0 ? name.substring(0, dot) : name) + ".mid");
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

    static Path file(String name) {
        return folder().resolve(name);
    }

    /**
     * The same as text, for the natives: a name whose bytes are not UTF-8 arrives with them
     * as lone surrogates, which a Path would turn into "?", but the natives read back.
     */
    // Reading a length makes no folder: the list asks for one per recording at every
    // opening, and making a folder that exists costs an exception each time.
    static String filePath(String name) {
        return folderPath() + "/" + name;
    }
}

package org.glissando.host;

import java.io.IOException;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The host activity of the desktop program: the static methods the core calls, done with
 * the desktop's means. Nothing here is Android: no advertisements, no network.
 */
public final class AppActivity {
    private static final String QUIT_NOTICE = "Press Esc again to quit";
    private static final String NO_STORE_PAGE_NOTICE = "Glissando has no store page to rate it on the desktop";
    // As long as NativeMedia.quitOnSecondPress waits for the second press.
    private static final double QUIT_AGAIN_SECONDS = 2.0;

    private static int giftNum;
    // The recording asked for last, named to the app when its playback ends.
    private static volatile String playing = "";

    private AppActivity() {}

    // What the app implements, bound when it starts (see the app's HostEntries).

    /** A recording could not start, or stopped on an error: the app stops its control and says why. */
    public static native void recordFailed(String why);
    /** A short line over the play screen. */
    public static native void showNotice(String text);
    /** The same, shown for `seconds` before it fades. */
    public static native void showNoticeFor(String text, double seconds);
    /** The recording `name` played to its end (or could not play): nothing plays now. */
    public static native void playbackFinished(String name);

    static void tellRecordFailed(String why) {
        try {
            recordFailed(why);
        } catch (UnsatisfiedLinkError unbound) {
            NativeMedia.warn("the app does not hear that the recording failed: " + why);
        }
    }

    static void tellNotice(String text) {
        tellNotice(text, () -> showNotice(text));
    }

    static void tellNotice(String text, double seconds) {
        tellNotice(text, () -> showNoticeFor(text, seconds));
    }

    private static void tellNotice(String text, Runnable show) {
        try {
            show.run();
        } catch (UnsatisfiedLinkError unbound) {
            NativeMedia.warn("the app shows no notices: " + text);
        }
    }

    /** Called by the launcher before the app starts: its --data-dir ("" if none) and --gift-count. */
    public static synchronized void configure(String dataFolder, int giftCount) {
        Recordings.setDataFolder(dataFolder);
        giftNum = giftCount;
    }

    /** As Android apps do: a second back key within two seconds quits, the first says so. */
    public static void KeyBackClick() {
        if (NativeMedia.quitOnSecondPress()) {
            NativeMedia.debug("KeyBackClick: quitting");
            return;
        }
        tellNotice(QUIT_NOTICE, QUIT_AGAIN_SECONDS);
    }

    public static void showEnterAd() {
        NativeMedia.debug("showEnterAd: no advertisement on the desktop");
    }

    public static void ShowInterstitialGame() {
        NativeMedia.debug("ShowInterstitialGame: no advertisement on the desktop");
    }

    public static void LinkVelmoraApps() {
        NativeMedia.debug("LinkVelmoraApps: no store on the desktop");
    }

    /** The desktop has no store to rate the app in: the person is told so. */
    public static void RateForUS() {
        NativeMedia.debug("RateForUS: no rating page on the desktop");
        tellNotice(NO_STORE_PAGE_NOTICE);
    }

    public static synchronized int getGiftNum() {
        return giftNum;
    }

    public static void startRecord() {
        Recordings.start();
    }

    public static void stopRecord() {
        Recordings.stop();
    }

    /** Absolute, ending in "/". */
    public static String getSavePath() {
        return Recordings.folder() + "/";
    }

    public static void initPlayerWithFile(String name) {
        playing = name;
        String file = Recordings.filePath(name);
        if (!NativeMedia.playFile(file)) {
            NativeMedia.warn("initPlayerWithFile: cannot play " + file);
            tellNotice("Cannot play \"" + name + "\": it holds no sound this program plays");
            playbackEnded();
        }
    }

    /** Called by the launcher when the player ran out of the recording. */
    static void playbackEnded() {
        try {
            playbackFinished(playing);
        } catch (UnsatisfiedLinkError unbound) {
            NativeMedia.debug("the app does not hear that the playback ended");
        }
    }

    public static void stopMusic() {
        NativeMedia.stopPlayback();
    }

    public static double getRecordTime(String name) {
        return NativeMedia.duration(Recordings.filePath(name));
    }

    /**
     * Copies the recording into the user's music folder, never over a file there. The
     * natives copy, as they record: a recordings folder whose name is not UTF-8 is named
     * in text no Path can hold (see Recordings).
     */
    public static void shareRecord(String name) {
        String source = Recordings.filePath(name);
        if (!NativeMedia.isFile(source)) {
            NativeMedia.warn("shareRecord: no recording " + source);
            tellNotice("Not shared: there is no recording " + name);
            return;
        }
        Path musicFolder = UserFolders.musicFolder();
        try {
            Path folder = Files.createDirectories(musicFolder);
            String target = UniqueFile.make(folder.toString(), name, path -> copyPair(source, path));
            NativeMedia.log("shareRecord: copied " + source + " to " + target);
            shareTake(source, target);
            tellNotice("Copied to " + target);
        } catch (IOException e) {
            NativeMedia.warn("shareRecord: cannot copy " + source + ": " + e);
            tellNotice("Not shared: cannot copy into " + musicFolder + " (" + reasonOf(e) + ")");
        }
    }

    // The copy's name is free only when its notes' name is free too, so the pair in the
    // music folder is never this recording beside someone else's notes.
    private static void copyPair(String source, String target) throws IOException {
        if (NativeMedia.isFile(Recordings.takeOf(source)) && NativeMedia.exists(Recordings.takeOf(target)))
            throw new FileAlreadyExistsException(Recordings.takeOf(target));
        copyWhole(source, target);
    }

    // The recording's notes as a MIDI file, when it has one, go along under the same name
    // as its copy; the copy of the sound stands without it.

    private static void shareTake(String source, String target) {
        String take = Recordings.takeOf(source);
        if (!NativeMedia.isFile(take))
            return;
        String takeTarget = Recordings.takeOf(target);
        try {
            copyWhole(take, takeTarget);
            NativeMedia.log("shareRecord: copied " + take + " to " + takeTarget);
        } catch (IOException e) {
            NativeMedia.warn("shareRecord: cannot copy " + take + ": " + e);
        }
    }

    // The operating system's words where Java has them ("No space left on device").
    static String reasonOf(IOException e) {
        if (e instanceof AccessDeniedException)
            return "permission denied";
        if (e instanceof FileAlreadyExistsException)
            return "not a folder";
        if (e instanceof FileSystemException f && f.getReason() != null)
            return f.getReason();
        return e.getMessage() != null ? e.getMessage() : e.toString();
    }

    // A copy cut short (a full disk) is removed rather than left looking like a recording.
    private static void copyWhole(String source, String target) throws IOException {
        String failure = NativeMedia.copyFile(source, target);
        if (NativeMedia.NAME_TAKEN.equals(failure))
            throw new FileAlreadyExistsException(target);
        if (failure != null)
            throw new IOException(failure);
    }
}

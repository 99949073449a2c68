package org.glissando.host;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The host activity as tests see it: every call is written to a log with its argument
 * ("initPlayerWithFile(a.mp3)"), results come from what the test set, and any method
 * throws once the test asked for it. Besides the methods the core calls, it has one
 * method for each call shape no host method uses, so every bridge operation can be tried.
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Double> recordTimes = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static int giftNum;
    private static String savePath = "";
    private static String lastText = "";
    private static String recordFailure;
    private static final AppActivity activity = new AppActivity();

    private AppActivity() {}

    // What the test controls.

    /** The calls since the last take, oldest first. */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Back to the state of a fresh host. */
    public static synchronized void reset() {
        calls.clear();
        recordTimes.clear();
        throwing.clear();
        giftNum = 0;
        savePath = "";
        lastText = "";
        recordFailure = null;
    }

    public static synchronized void setGiftNum(int count) {
        giftNum = count;
    }
    public static synchronized void setSavePath(String path) {
        savePath = path;
    }
    public static synchronized void setRecordTime(String name, double seconds) {
        recordTimes.put(name, seconds);
    }
    /** From now on startRecord records its call and then tells the core it failed, for `why`. */
    public static synchronized void failRecordWith(String why) {
        recordFailure = why;
    }
    /** The host tells the core to show `text`, as a host would on its own. */
    public static void tellNotice(String text) {
        showNotice(text);
    }
    /** The host tells the core the recording `name` played to its end. */
    public static void tellPlaybackFinished(String name) {
        playbackFinished(name);
    }
    /** From now on the named method records its call and then throws. */
    public static synchronized void throwFrom(String method) {
        throwing.add(method);
    }

    /** The code points of the last string argument received, to check it arrived intact. */
    public static synchronized int[] getLastCodePoints() {
        return lastText.codePoints().toArray();
    }
    /** The last string argument received, sent back. */
    public static synchronized String getLastText() {
        return lastText;
    }

    private static void enter(String method, Object argument) {
        calls.add(method + "(" + (argument == null ? "" : argument) + ")");
        if (argument instanceof String)
            lastText = (String) argument;
        if (throwing.contains(method))
            throw new IllegalStateException(method + " fails as asked");
    }

    // What the core implements (the core binds them at app init).

    public static native void recordFailed(String why);
    public static native void showNotice(String text);
    public static native void playbackFinished(String name);

    // The methods the core calls.

    public static synchronized void KeyBackClick() {
        enter("KeyBackClick", null);
    }
    public static synchronized void showEnterAd() {
        enter("showEnterAd", null);
    }
    public static synchronized void ShowInterstitialGame() {
        enter("ShowInterstitialGame", null);
    }
    public static synchronized void LinkVelmoraApps() {
        enter("LinkVelmoraApps", null);
    }
    public static synchronized void RateForUS() {
        enter("RateForUS", null);
    }
    public static synchronized void startRecord() {
        enter("startRecord", null);
        if (recordFailure != null)
            recordFailed(recordFailure);
    }
    public static synchronized void stopRecord() {
        enter("stopRecord", null);
    }
    public static synchronized void stopMusic() {
        enter("stopMusic", null);
    }

    public static synchronized int getGiftNum() {
        enter("getGiftNum", null);
        return giftNum;
    }

    public static synchronized String getSavePath() {
        enter("getSavePath", null);
        return savePath;
    }

    public static synchronized void initPlayerWithFile(String name) {
        enter("initPlayerWithFile", name);
    }
    public static synchronized void shareRecord(String name) {
        enter("shareRecord", name);
    }

    public static synchronized double getRecordTime(String name) {
        enter("getRecordTime", name);
        return recordTimes.getOrDefault(name, 0.0);
    }

    // The call shapes no host method uses.

    public static synchronized void takeInt(int value) {
        enter("takeInt", value);
    }
    public static synchronized void takeFloat(float value) {
        enter("takeFloat", value);
    }
    public static synchronized void takeDouble(double value) {
        enter("takeDouble", value);
    }
    public static synchronized void takeBool(boolean value) {
        enter("takeBool", value);
    }

    public static synchronized boolean isReady() {
        enter("isReady", null);
        return true;
    }

    public static synchronized double getVolume() {
        enter("getVolume", null);
        return 0.75;
    }

    public static synchronized String[] getNames() {
        enter("getNames", null);
        return new String[] {"录音 1", "take 🎹"};
    }

    public static synchronized String[] getNoNames() {
        enter("getNoNames", null);
        return new String[0];
    }

    public static synchronized byte[] getBytes() {
        enter("getBytes", null);
        return new byte[] {1, -2, 127};
    }

    public static synchronized int[] getInts() {
        enter("getInts", null);
        return new int[] {7, -8, Integer.MAX_VALUE};
    }

    /** Every result of an object type comes back null here. */
    public static synchronized String getNullString() {
        enter("getNullString", null);
        return null;
    }

    public static synchronized String[] getNullNames() {
        enter("getNullNames", null);
        return null;
    }

    public static synchronized byte[] getNullBytes() {
        enter("getNullBytes", null);
        return null;
    }

    public static synchronized int[] getNullInts() {
        enter("getNullInts", null);
        return null;
    }

    // The object variant: a static getter and an instance method.

    public static synchronized Object getActivity() {
        enter("getActivity", null);
        return activity;
    }

    public static synchronized Object getNoActivity() {
        enter("getNoActivity", null);
        return null;
    }

    public void wakeUp() {
        synchronized (AppActivity.class) {
            enter("wakeUp", null);
        }
    }
}

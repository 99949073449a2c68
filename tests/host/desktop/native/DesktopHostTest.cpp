// The desktop AppActivity over a real VM, as the launcher starts it, called through the
// app's bridge.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "Classes/Shell/HostEntries.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/jni/JniHelper.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneWav.h"

namespace fs = std::filesystem;

namespace {

// 2026-12-22 21:05:07 UTC
constexpr long long kFixedTime = 1797973507;
// kFixedTime as it appears in a file name, which holds for a process running in UTC. Tests that
// record add whole minutes to the time, so each has names of its own: 60 s more gives 21.06.07.
constexpr const char* kFixedName = "2026-12-22 21.05.07";

// Set by the environment below before the first test. The paths under it are functions, not
// constants, because at static initialisation this is still empty.
fs::path root;

fs::path dataDir() { return root / "data"; }
fs::path xdgDataHome() { return root / "xdg-data"; }
fs::path musicDir() { return root / "music"; }
fs::path home() { return root / "home"; }
fs::path userDirs() { return root / "config/user-dirs.dirs"; }
fs::path recordings() { return dataDir() / "recordings"; }

// One VM per process: the environment starts it with a data folder, a gift count and
// XDG folders of its own, all under a fresh temporary folder.
class DesktopHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder.emplace();
        ASSERT_FALSE(folder->getPath().empty());
        root = folder->getPath();
        setenv("XDG_DATA_HOME", xdgDataHome().c_str(), 1);
        setenv("XDG_MUSIC_DIR", musicDir().c_str(), 1);
        // The user's folders as user-dirs.dirs names them, read at every share.
        setenv("XDG_CONFIG_HOME", userDirs().parent_path().c_str(), 1);
        setenv("HOME", home().c_str(), 1);
        JNIEnv* env = HostJvm::start({dataDir().string(), 3, GLISSANDO_HOST_JAR}, natives);
        ASSERT_NE(env, nullptr);
        HostEntries::registerWith(env);
    }
    void TearDown() override {
        HostJvm::shutdown();
        folder.reset();
    }

    // The recorder and the natives, as the program owns them.
    HostNatives natives;

private:
    std::optional<TempFolder> folder;
};

DesktopHostEnvironment* const environment =
    static_cast<DesktopHostEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopHostEnvironment));

// A file that cannot be opened reads as an empty string, so comparing with the expected bytes also
// fails when the file is missing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the missing parent folders and replaces a file already there, so a test can place a
// recording before the host has made its folder.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path sample(const char* name) { return fs::path(GLISSANDO_SOURCE_DIR) / "Resources/res/sounds" / name; }

class DesktopHostTest : public StageFixture {
protected:
    // Sets the time that new recordings are named after. The setting lives in the Java class and
    // not in this fixture, so a test that expects a certain name sets its own time first.
    void fixClock(long long epochSecond) {
        stage::JniHelper& helper = stage::JniHelper::getInstance();
        const stage::JniMethod fix = helper.findStaticMethod("org/glissando/host/Recordings", "fixClock", "(J)V");
        // A fatal check in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(fix);
        // The argument passes through C varargs, where nothing converts it to the type in the
        // "(J)V" signature, so the cast has to give it the right width.
        fix.getEnv()->CallStaticVoidMethod(fix.getClass(), fix.getId(), static_cast<jlong>(epochSecond));
        EXPECT_FALSE(fix.getEnv()->ExceptionCheck());
    }

    // As the launcher does at start.
    void configure(const std::string& dataFolder, int giftCount) {
        stage::JniHelper& helper = stage::JniHelper::getInstance();
        const stage::JniMethod configure =
            helper.findStaticMethod(kAppActivityClass, "configure", "(Ljava/lang/String;I)V");
        ASSERT_TRUE(configure);
        JNIEnv* env = configure.getEnv();
        env->CallStaticVoidMethod(configure.getClass(), configure.getId(), stage::JniHelper::newString(env, dataFolder),
                                  static_cast<jint>(giftCount));
        EXPECT_FALSE(env->ExceptionCheck());
    }

    // Makes a recording with nothing fed between start and stop; even that leaves a file, which is
    // enough for the tests of naming.
    void record() {
        bridge->getStaticMethod(kAppActivityClass, "startRecord");
        bridge->getStaticMethod(kAppActivityClass, "stopRecord");
    }

    // What the host told the app runs on the main thread before the next frame.

    ZP_JniManage* bridge = ZP_JniManage::sharedManage();
    // Made anew for each test, so counts and searches see only the lines of that test.
    stage::LogCapture log{true};
};

TEST_F(DesktopHostTest, EveryHostMethodTheAppCallsIsThereWithItsSignature) {
    for (const HostMethod& method : HostMethods::all)
        EXPECT_TRUE(stage::JniHelper::getInstance().findStaticMethod(kAppActivityClass, method.name, method.signature))
            << method.name << method.signature;
}

TEST_F(DesktopHostTest, SavePathIsTheRecordingsFolderMadeOnFirstUse) {
    // The data folder is shared by the tests of a run, so this holds only as long as no test
    // before it has asked for the path or recorded.
    EXPECT_FALSE(fs::exists(recordings()));
    // The path ends in a slash, so a file name can be put straight after it.
    EXPECT_EQ(bridge->getStaticMethodWithString_R(kAppActivityClass, "getSavePath"), recordings().string() + "/");
    EXPECT_TRUE(fs::is_directory(recordings()));
}

TEST_F(DesktopHostTest, WithoutADataDirTheXdgDataFolderIsUsed) {
    // An empty folder stands for a launcher that was given none.
    configure("", 0);
    const fs::path expected = xdgDataHome() / "glissando" / "recordings";
    EXPECT_EQ(bridge->getStaticMethodWithString_R(kAppActivityClass, "getSavePath"), expected.string() + "/");
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(bridge->getStaticMethodWithInt_R(kAppActivityClass, "getGiftNum"), 0);
    // Other tests, such as the one for the gift count below, expect these values again.
    configure(dataDir().string(), 3);
}

TEST_F(DesktopHostTest, GiftCountComesFromTheLauncher) {
    EXPECT_EQ(bridge->getStaticMethodWithInt_R(kAppActivityClass, "getGiftNum"), 3);
}

// Names come from the clock; one already there is never written over, and notes left
// without their recording are never paired with a new one.
TEST_F(DesktopHostTest, RecordingsInTheSameSecondGetDifferentNames) {
    fixClock(kFixedTime);
    const fs::path existing = recordings() / (std::string(kFixedName) + ".mp3");
    const fs::path orphan = recordings() / (std::string(kFixedName) + " (2).mid");
    writeFile(existing, "keep me");
    writeFile(orphan, "someone else's notes");
    record();
    record();
    EXPECT_EQ(readFile(existing), "keep me");
    EXPECT_EQ(readFile(orphan), "someone else's notes");
    EXPECT_FALSE(fs::exists(recordings() / (std::string(kFixedName) + " (2).mp3")));
    EXPECT_TRUE(fs::exists(recordings() / (std::string(kFixedName) + " (3).mp3")));
    EXPECT_TRUE(fs::exists(recordings() / (std::string(kFixedName) + " (4).mp3")));
    EXPECT_FALSE(environment->natives.isRecording());
}

TEST_F(DesktopHostTest, StartingWhileRecordingFinishesTheRunningFileFirst) {
    fixClock(kFixedTime + 60);
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    EXPECT_TRUE(environment->natives.isRecording());
    bridge->getStaticMethod(kAppActivityClass, "stopRecord");
    EXPECT_FALSE(environment->natives.isRecording());
    bridge->getStaticMethod(kAppActivityClass, "stopRecord");  // with nothing recording
    EXPECT_TRUE(fs::exists(recordings() / "2026-12-22 21.06.07.mp3"));
    EXPECT_TRUE(fs::exists(recordings() / "2026-12-22 21.06.07 (2).mp3"));
    EXPECT_EQ(log.count("I/AppActivity: recording into "), 2u);
}

TEST_F(DesktopHostTest, ShutdownFinishesARunningRecording) {
    fixClock(kFixedTime + 120);
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    ASSERT_TRUE(environment->natives.isRecording());
    HostJvm::shutdown();
    EXPECT_FALSE(environment->natives.isRecording());
    EXPECT_TRUE(fs::exists(recordings() / "2026-12-22 21.07.07.mp3"));
}

// The whole way of a recording on the desktop: the core's startRecord, the recorder on
// the player's mix, stopRecord, then the length the recordings list asks for.
TEST_F(DesktopHostTest, RecordsTheMixIntoAPlayableMp3WhoseLengthTheHostReports) {
    RecordingSoundPlayer player;
    // Must be in place before startRecord, which attaches the recorder to the current player.
    stage::SoundPlayer::setInstance(&player);
    fixClock(kFixedTime + 180);
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    // The recorder listens as a single tap on the mix. The test stops here without one, since the
    // sound fed below would reach nobody.
    ASSERT_EQ(player.getTaps().size(), 1u);
    player.feed(squareWave(2.0, 12000));
    bridge->getStaticMethod(kAppActivityClass, "stopRecord");
    EXPECT_TRUE(player.getTaps().empty());

    const std::string name = "2026-12-22 21.08.07.mp3";
    const DecodedMp3 decoded = decodeMp3((recordings() / name).string());
    ASSERT_TRUE(decoded.opened);
    EXPECT_TRUE(decoded.clean);
    // An MP3 is made of whole frames and the encoder pads it, so the length comes close to 2.0 s
    // but not exactly to it.
    EXPECT_NEAR(decoded.seconds, 2.0, 0.05);
    // Catches a file of the right length that holds only silence.
    EXPECT_GT(decoded.rms, 0.1);
    // Compared with the decoded length and not with 2.0, so the host's figure is checked against
    // the file itself.
    EXPECT_NEAR(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", name), decoded.seconds, 0.1);
}

// The recording goes with its notes under one free name, never beside someone else's.
TEST_F(DesktopHostTest, ShareCopiesIntoTheMusicFolderWithoutOverwriting) {
    const std::string recording = readFile(sample("w_1.mp3"));
    writeFile(recordings() / "录音 🎹.mp3", recording);
    writeFile(recordings() / "录音 🎹.mid", "its notes");
    writeFile(musicDir() / "录音 🎹.mp3", "someone else's");
    writeFile(musicDir() / "录音 🎹 (2).mid", "someone else's notes");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "录音 🎹.mp3");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "录音 🎹.mp3");
    EXPECT_EQ(readFile(musicDir() / "录音 🎹.mp3"), "someone else's");
    EXPECT_FALSE(fs::exists(musicDir() / "录音 🎹 (2).mp3"));
    EXPECT_EQ(readFile(musicDir() / "录音 🎹 (2).mid"), "someone else's notes");
    for (const char* copy : {"录音 🎹 (3)", "录音 🎹 (4)"}) {
        EXPECT_EQ(readFile(musicDir() / (std::string(copy) + ".mp3")), recording) << copy;
        EXPECT_EQ(readFile(musicDir() / (std::string(copy) + ".mid")), "its notes") << copy;
    }
    EXPECT_TRUE(log.contains("to " + (musicDir() / "录音 🎹 (4).mp3").string()));
}

// As xdg-user-dir MUSIC finds it: the line of user-dirs.dirs that sets XDG_MUSIC_DIR last,
// read as the shell reads it, else the environment's XDG_MUSIC_DIR.
TEST_F(DesktopHostTest, ShareCopiesIntoTheMusicFolderThatUserDirsNames) {
    writeFile(recordings() / "take.mp3", readFile(sample("w_2.mp3")));
    struct Case {
        std::string lines;
        fs::path folder;
    };
    const Case cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home() / "Musik"},
        {"# XDG_MUSIC_DIR=\"$HOME/no\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR=\"${HOME}/Ton \\\"A\\\"\" # "
         "mine\n",
         home() / "Ton \"A\""},
        {"XDG_MUSIC_DIR=\"$HOME/old\"\nXDG_MUSIC_DIR=\"" + (root / "Müzik").string() + "\"\n", root / "Müzik"},
        {"XDG_MUSIC_DIR='$HOME/quoted'\n", musicDir()},  // not absolute: it counts for nothing
        {"XDG_MUSIC_DIR=\"relative/music\"\n", musicDir()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        writeFile(userDirs(), c.lines);
        bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "take.mp3");
        EXPECT_TRUE(fs::is_regular_file(c.folder / "take.mp3"));
        fs::remove_all(c.folder);
    }
    fs::remove(userDirs());
}

TEST_F(DesktopHostTest, ShareOfAMissingRecordingCopiesNothing) {
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "missing.mp3");
    EXPECT_FALSE(fs::exists(musicDir() / "missing.mp3"));
    EXPECT_TRUE(log.contains("shareRecord: no recording"));
    // The host logs its own line during the call, but the notice for the app waits for the main
    // thread and comes with the next frame.
    step();
    EXPECT_TRUE(log.contains("Not shared: there is no recording missing.mp3"));
}

// The app's notice says where the copy went, or why there is none.
TEST_F(DesktopHostTest, ShareTellsTheAppWhereTheCopyWentOrWhyNot) {
    writeFile(recordings() / "take.mp3", readFile(sample("w_2.mp3")));
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "take.mp3");
    step();
    // No scene here can show a notice, so its text ends up in the log, where the test reads it
    // with the full path of the copy.
    EXPECT_TRUE(log.contains("notice: no screen to show \"Copied to " + (musicDir() / "take.mp3").string() + "\""));

    // The music folder is a file: no copy can go there.
    const std::string music = musicDir().string();
    fs::rename(musicDir(), root / "music aside");
    writeFile(musicDir(), "not a folder");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "shareRecord", "take.mp3");
    step();
    // The pattern stops at the bracket, since the reason that follows is left open.
    EXPECT_TRUE(log.contains("Not shared: cannot copy into " + music + " ("));
    // The file has to go first: a folder cannot be renamed onto a file. Later tests then find
    // their music folder as it was.
    fs::remove(musicDir());
    fs::rename(root / "music aside", musicDir());
}

// The recordings folder cannot take a file: the app hears why the take is not kept.
TEST_F(DesktopHostTest, ARecordingThatCannotStartIsToldToTheApp) {
    const fs::path blocked = root / "blocked";
    writeFile(blocked / "recordings", "a file where the folder should be");
    configure(blocked.string(), 3);
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    EXPECT_FALSE(environment->natives.isRecording());
    step();
    EXPECT_TRUE(log.contains("recording failed: cannot make " + (blocked / "recordings").string() +
                             " (not a folder); nothing was saved"))
        << "the app's own line";
    configure(dataDir().string(), 3);
}

// A take cut short by a full disk (here the file size limit): the app hears it, and
// what was written before stays playable.
TEST_F(DesktopHostTest, ARecordingThatStopsOnAnErrorIsToldToTheAppAndKeepsWhatItHas) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    fixClock(kFixedTime + 240);
    rlimit saved{};
    // The limit covers every file the process writes, so the old value is kept to be put back.
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a file would pass the limit. Ignored, the write
    // fails with "File too large" instead, which is the error the recorder has to handle.
    auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered; lowering the hard one could not be undone without
    // privileges.
    limited.rlim_cur = 24000;  // bytes: about 1.5 s at 128 kbps
    setrlimit(RLIMIT_FSIZE, &limited);
    bridge->getStaticMethod(kAppActivityClass, "startRecord");
    // Four seconds at 128 kbps need about 64000 bytes, so the limit is met well before the sound
    // ends.
    player.feed(squareWave(4.0, 12000));
    bridge->getStaticMethod(kAppActivityClass, "stopRecord");
    // Put back before the frames and checks below, so nothing else in the process runs into the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    step();  // the host hears it
    step();  // the app does
    EXPECT_TRUE(log.contains("recording failed: File too large; what was recorded before it is kept"));
    const DecodedMp3 decoded = decodeMp3((recordings() / "2026-12-22 21.09.07.mp3").string());
    EXPECT_TRUE(decoded.opened && decoded.clean);
    // Allows 1.2 to 1.6 s: the limit leaves room for about 1.5 s, and a little less is kept when
    // the last data did not fit.
    EXPECT_NEAR(decoded.seconds, 1.4, 0.2);
}

TEST_F(DesktopHostTest, PlaysAndMeasuresRecordingsOfTheFolder) {
    const std::string name = "录音 🎹 play.mp3";
    writeFile(recordings() / name, readFile(sample("w_30.mp3")));
    writeFile(recordings() / "not audio.mp3", "plain text, not MP3");
    EXPECT_GT(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", name), 0.5);
    // A file that is no MP3 and a file that is missing both give exactly 0.0, so no tolerance is
    // needed.
    EXPECT_EQ(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", "not audio.mp3"), 0.0);
    EXPECT_EQ(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", "missing.mp3"), 0.0);

    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", name);
    // Music is taken to be playing as soon as the call returns; no frame is stepped in between.
    EXPECT_TRUE(stage::SoundPlayer::getInstance().isMusicPlaying());
    bridge->getStaticMethod(kAppActivityClass, "stopMusic");
    EXPECT_FALSE(stage::SoundPlayer::getInstance().isMusicPlaying());
    bridge->getStaticMethod(kAppActivityClass, "stopMusic");  // with nothing playing
}

// The player running out of a recording reaches the app, naming it as the app named it;
// a playback the host stopped, or one replaced by the next, does not; one that cannot
// start has ended at once.
TEST_F(DesktopHostTest, APlaybackThatRanOutIsToldToTheApp) {
    const std::string heard = "D/stage: playback finished: ";
    writeFile(recordings() / "not audio.mp3", "plain text, not MP3");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", "not audio.mp3");
    step(2);
    EXPECT_TRUE(log.contains(heard + "not audio.mp3")) << "what cannot play has ended";

    log.clear();
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    const std::string name = "caf\xE9 end.mp3";
    writeFile(recordings() / name, readFile(sample("w_30.mp3")));
    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", name);
    step(3);
    EXPECT_FALSE(log.contains(heard)) << "still playing";
    bridge->getStaticMethod(kAppActivityClass, "stopMusic");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", "b.mp3");
    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", name);
    player.stopMusic();  // the player reached the end on its own
    step(2);
    EXPECT_EQ(log.count(heard), 1u) << "the stopped and the replaced playbacks are not told";
    EXPECT_TRUE(log.contains(heard + name));
    step(3);
    EXPECT_EQ(log.count(heard), 1u) << "told once";
}

// A name on disk that is not UTF-8 reaches the player and the length by its real bytes.
TEST_F(DesktopHostTest, PlaysAndMeasuresARecordingWhoseNameIsNotUtf8) {
    // 0xE9 followed by a space is no valid UTF-8, and 0xFF never occurs in it. Turned into a Java
    // string in the usual way, both become U+FFFD, and the file would no longer be found by that
    // name.
    const std::string name = "caf\xE9 \xFF.mp3";
    writeFile(recordings() / name, readFile(sample("w_30.mp3")));
    EXPECT_GT(bridge->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", name), 0.5);
    bridge->getStaticMethodWithString_P(kAppActivityClass, "initPlayerWithFile", name);
    EXPECT_TRUE(stage::SoundPlayer::getInstance().isMusicPlaying()) << "no file \"caf\uFFFD\" was looked for";
    bridge->getStaticMethod(kAppActivityClass, "stopMusic");
}

// The first back key only says how to quit; a second within two seconds of the app's
// time quits, and a later one starts a new pair.
TEST_F(DesktopHostTest, ASecondBackKeyWithinTwoSecondsQuits) {
    int quits = 0;
    environment->natives.setQuitHandler([&quits] { ++quits; });
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    auto back = [this] { bridge->getStaticMethod(kAppActivityClass, "KeyBackClick"); };
    const struct {
        float before;
        int quits;
    } presses[] = {{0, 0}, {1.9f, 1}, {0, 1}, {2.1f, 1}, {2.0f, 2}};
    for (const auto& press : presses) {
        manager.step(press.before);
        log.clear();
        const int quitsBefore = quits;
        back();
        manager.step(0);  // the notice goes up on the main thread's next frame
        EXPECT_EQ(quits, press.quits) << "after " << press.before << " s";
        EXPECT_EQ(log.contains("Press Esc again to quit"), quits == quitsBefore);
    }
}

TEST_F(DesktopHostTest, NetworkMethodsOnlyLog) {
    for (const char* method : {"LinkVelmoraApps", "RateForUS", "showEnterAd", "ShowInterstitialGame"}) {
        // Cleared for each method, or one that logs nothing would pass on the "jni:" line of the
        // method before it.
        log.clear();
        bridge->getStaticMethod(kAppActivityClass, method);
        EXPECT_TRUE(log.contains(std::string("D/AppActivity: ") + method)) << method;
        EXPECT_TRUE(log.contains("jni:Have this fun")) << method;
    }
}

}  // namespace

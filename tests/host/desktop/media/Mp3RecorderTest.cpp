/*
 * Records takes with Mp3Recorder and judges them by the files they leave, decoded independently of
 * the recorder. Most tests install a RecordingSoundPlayer as the process-wide player, start the
 * recorder, feed it a square wave and stop. The recorder is handed no player, so one has to be
 * installed before start(). The other tests cover the real mixer, a write that fails, a process
 * killed mid-take, targets that cannot be opened and a second start during a take.
 */
#include "host/desktop/media/Mp3Recorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "host/desktop/media/Mp3Duration.h"
#include "stage/platform/Id3Tag.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/LevelTap.h"
#include "tests/support/MidiTools.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneWav.h"

namespace {

class Mp3RecorderTest : public ::testing::Test {
protected:
    // Each test's player is a local and already gone here, so the process-wide pointer is cleared
    // before another test can reach it.
    void TearDown() override { stage::SoundPlayer::setInstance(nullptr); }

    // The file decodes, lasts about `seconds`, is not silent, and its length is read
    // right from its header.
    static void expectPlayable(const std::string& path, double seconds, double tolerance) {
        // A failed ASSERT in here leaves only this helper; the calling test goes on.
        DecodedMp3 decoded = decodeMp3(path);
        ASSERT_TRUE(decoded.opened);
        EXPECT_NEAR(decoded.seconds, seconds, tolerance);
        // The bar scales with the gain the mixer gives a voice, so a change of that gain does not
        // need a new number here.
        EXPECT_GT(decoded.rms, 0.2 * double(stage::VoiceMixer::kVoiceGain));
        EXPECT_NEAR(Mp3Duration::secondsOf(path), decoded.seconds, 0.1);
    }

    // Declared before path, whose initializer uses it: members are built in the order of
    // declaration.
    TempFolder dir;
    std::string path = dir / "take.mp3";
};

TEST_F(Mp3RecorderTest, RecordsWhatItHearsAsAPlayableMp3WithItsLength) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    Mp3Recorder recorder;
    ASSERT_TRUE(recorder.start(path));
    EXPECT_TRUE(recorder.isRecording());
    player.feed(squareWave(3.0, 16000));
    recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    // By the time stop() returns, the recorder has taken its tap off the player.
    EXPECT_TRUE(player.getTaps().empty());

    expectPlayable(path, 3.0, 0.03);
    std::ifstream in(path, std::ios::binary);
    char head[stage::Id3Tag::kBytes + 40] = {};
    in.read(head, sizeof head);
    // The tag fills exactly kBytes, so the first frame starts right behind it. In that stereo
    // frame, 4 header bytes and 32 bytes of side information precede the Info mark, hence 36.
    EXPECT_EQ(std::string(head + stage::Id3Tag::kBytes + 36, 4), "Info") << "right after the tag";
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
    const std::string tags = readMp3Tags(path);
    // The 15 characters are "date " (5) and YYYY-MM-DD (10), so this compares everything up to the
    // end of the date. The title is the file's name without its ending.
    EXPECT_EQ(tags.substr(0, tags.find("date ") + 15), "version 2.4.0\ntitle take\ndate " + std::string(today)) << tags;
    EXPECT_NE(tags.find("\nprogram Glissando\n"), std::string::npos) << tags;
}

// Ten seconds mixed at once, far faster than the encoder takes them, as after a stall:
// the take still lasts ten seconds, silent where sound was dropped, and says so.
TEST_F(Mp3RecorderTest, AStallNeverShortensTheTake) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    Mp3Recorder recorder;
    std::atomic<double> gapSeconds{0};
    // Gaps are summed, so sound dropped in several places counts as a whole.
    recorder.setGapHandler([&](double seconds) { gapSeconds = gapSeconds + seconds; });
    ASSERT_TRUE(recorder.start(path));
    player.feed(squareWave(10.0, 16000));
    recorder.stop();
    const DecodedMp3 decoded = decodeMp3(path);
    EXPECT_NEAR(decoded.seconds, 10.0, 0.05);
    EXPECT_NEAR(Mp3Duration::secondsOf(path), 10.0, 0.05);
    // Proves that the feed did outrun the encoder; with nothing dropped, the length checks above
    // would say nothing about a stall.
    EXPECT_GT(gapSeconds.load(), 1.0) << "the encoder kept up with ten seconds at once";
}

// The title follows a rename; the sound after the tag stays where it is.
TEST_F(Mp3RecorderTest, ATakeIsRetitledInPlace) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    Mp3Recorder recorder;
    ASSERT_TRUE(recorder.start(path));
    player.feed(squareWave(1.0, 16000));
    recorder.stop();
    const std::string before = TempFolder::read(path);
    const std::string title = "钢琴 " + std::string(300, 'x');  // longer than ever fits
    ASSERT_TRUE(stage::Id3Tag::retitle(path, title));
    const std::string after = TempFolder::read(path);
    // The tag keeps its size whatever the title's length, so every byte from kBytes on must be
    // unchanged.
    EXPECT_EQ(after.substr(stage::Id3Tag::kBytes), before.substr(stage::Id3Tag::kBytes));
    const std::string tags = readMp3Tags(path);
    // Only the start of the title is looked for, since the rest is cut to fit. The Chinese
    // characters show that text beyond ASCII survives the rewrite.
    EXPECT_NE(tags.find("\ntitle 钢琴 xxx"), std::string::npos) << tags;
    EXPECT_NE(tags.find("\nprogram Glissando\n"), std::string::npos) << tags;
    expectPlayable(path, 1.0, 0.03);
    const std::string foreign = dir / "foreign.mp3";
    ASSERT_TRUE(writeMp3(foreign, {}));
    EXPECT_FALSE(stage::Id3Tag::retitle(foreign, "x")) << "a tag of someone else's stays theirs";
}

TEST_F(Mp3RecorderTest, RecordsTheRealMix) {
    // SDL reads these when it opens the audio device, so they are set before the player exists.
    // The last argument replaces values already in the environment.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per period: faster than real time
    ASSERT_TRUE(writeWav(dir / "tone.wav", squareWave(0.5, 16000)));
    stage::MixerSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    ASSERT_GE(player.playEffect(dir / "tone.wav", true, 1.0f, 0.0f, 1.0f), 0);
    Mp3Recorder recorder;
    ASSERT_TRUE(recorder.start(path));
    // Counts mixed frames rather than time, because the device runs faster than the clock: 2 *
    // 48000 frames are two seconds of sound. The recorder listens from before this tap until after
    // the wait, so the take may run slightly over, which the wider tolerance allows.
    LevelTap clock;
    player.addMixTap(&clock);
    ASSERT_TRUE(clock.waitForFrames(2 * 48000));
    recorder.stop();
    // The tap is destroyed before the player, being declared later, so it has to come off first.
    player.removeMixTap(&clock);

    expectPlayable(path, 2.0, 0.1);
}

TEST_F(Mp3RecorderTest, AFailedWriteEndsTheRecordingAndKeepsAPlayableFile) {
    constexpr rlim_t kRoomOnDisk = 24000;  // bytes: about 1.5 s at 128 kbps
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    stage::LogCapture capture(true);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with EFBIG instead, and the recorder gets to handle that.
    auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit drops. The hard one stays, so the old value can be put back without
    // privileges.
    limited.rlim_cur = kRoomOnDisk;
    setrlimit(RLIMIT_FSIZE, &limited);
    Mp3Recorder recorder;
    std::vector<std::string> failures;
    std::mutex failuresMutex;
    // The lock lets the handler run on a thread other than the test's.
    recorder.setFailureHandler([&](const std::string& why, bool kept) {
        std::lock_guard lock(failuresMutex);
        failures.push_back(why + (kept ? ", kept" : ", lost"));
    });
    ASSERT_TRUE(recorder.start(path));
    player.feed(squareWave(4.0, 16000));
    recorder.stop();
    // Put back only after stop(), which may still write, and before the checks, because the limit
    // holds for the whole process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(capture.contains(path + ": write failed"));
    // Comparing the whole list also fails if the handler is called twice.
    EXPECT_EQ(failures, std::vector<std::string>{std::strerror(EFBIG) + std::string(", kept")})
        << "told once, with the reason";
    EXPECT_LE(std::filesystem::file_size(path), kRoomOnDisk);
    // A frame takes 144 * 128000 / 48000 = 384 bytes. No remainder after the tag means the partly
    // written frame was cut off.
    EXPECT_EQ((std::filesystem::file_size(path) - stage::Id3Tag::kBytes) % 384, 0u)
        << "128 kbps at 48 kHz: every frame is 384 bytes";
    DecodedMp3 decoded = decodeMp3(path);
    EXPECT_TRUE(decoded.clean);
    expectPlayable(path, 1.4, 0.2);
}

TEST_F(Mp3RecorderTest, AKilledRecordingIsPlayableUpToItsLastFrame) {
    // The recording runs in a child so that it can be killed without ending the test program. The
    // child never returns into the test framework: it leaves by _exit or SIGKILL, and neither runs
    // the destructors of the fixture it shares by copy.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingSoundPlayer player;
        stage::SoundPlayer::setInstance(&player);
        Mp3Recorder recorder;
        if (!recorder.start(path)) _exit(2);
        player.feed(squareWave(2.0, 16000));
        // Killed once the encoder has written all it can before the final flush: two
        // seconds at 128 kbps less the frames LAME holds back.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A file that cannot be examined counts as 0 bytes, so the loop below keeps waiting.
        auto size = [this] {
            std::error_code missing;
            const auto bytes = std::filesystem::file_size(path, missing);
            return missing ? 0 : bytes;
        };
        // At 16000 bytes a second, 30000 bytes are 1.875 s of the 2 s fed. If that is never
        // reached, the kill still comes after 20 s and the parent's length check decides.
        while (size() < 30000 + stage::Id3Tag::kBytes && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        // SIGKILL cannot be caught, so stop() never runs and nothing gets completed: the file is
        // just what had been written so far.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An early _exit, such as 2 when the recorder did not start, is no signal and fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    expectPlayable(path, 1.95, 0.1);
}

TEST_F(Mp3RecorderTest, NeverReplacesAFileAndSaysWhyItCannotStart) {
    std::string existing = dir / "existing.mp3";
    std::ofstream(existing) << "an earlier recording";
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    Mp3Recorder recorder;
    recorder.stop();  // nothing recording: harmless
    for (const std::string& target : {existing, dir / "no-such-folder/take.mp3"}) {
        SCOPED_TRACE(target);
        // A new capture for each target, so a message about the first cannot satisfy the checks
        // for the second.
        stage::LogCapture capture(true);
        EXPECT_FALSE(recorder.start(target));
        EXPECT_FALSE(recorder.getStartFailure().empty());
        // Only the existing file counts as a taken name; the missing folder is a different
        // failure, and callers can tell the two apart.
        EXPECT_EQ(recorder.wasNameTaken(), target == existing);
        EXPECT_TRUE(capture.contains(recorder.getStartFailure()));
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_TRUE(player.getTaps().empty());
        EXPECT_TRUE(capture.contains(target));
    }
    std::ifstream in(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier recording");
}

TEST_F(Mp3RecorderTest, StartingAgainFinishesTheRunningRecordingFirst) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    Mp3Recorder recorder;
    ASSERT_TRUE(recorder.start(dir / "first.mp3"));
    player.feed(squareWave(1.0, 16000));
    // Started without a stop() between. The two seconds fed next must reach the second file alone,
    // leaving the first at one second with a valid length.
    ASSERT_TRUE(recorder.start(dir / "second.mp3"));
    player.feed(squareWave(2.0, 16000));
    recorder.stop();
    // Neither the first take's tap nor the second's may be left on the player.
    EXPECT_EQ(player.getTaps().size(), 0u);
    expectPlayable(dir / "first.mp3", 1.0, 0.03);
    expectPlayable(dir / "second.mp3", 2.0, 0.03);
}

}  // namespace

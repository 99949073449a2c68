/*
 * Plays small generated files through MixerSoundPlayer and checks what comes out of the mix, with
 * SDL's dummy or disk driver in place of a sound card. The mix runs on an audio thread, so a test
 * adds a LevelTap to the player, starts a sound, waits on the tap until enough has been mixed, and
 * only then looks at levels, delays or state. Taps and observers live on the test's stack and are
 * taken off the player before they go. The driver is chosen through the environment, which has to
 * be set before the player opens its device.
 */
#include "stage/platform/MixerSoundPlayer.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>

#include "stage/platform/FileLocator.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/LevelTap.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneWav.h"

using stage::MixerSoundPlayer;

namespace {

constexpr int16_t kToneLevel = 16000;
// What the tone becomes in the mix, at the voice gain every sound plays at.
int mixed(double level) { return static_cast<int>(std::lround(level * double(stage::VoiceMixer::kVoiceGain))); }

class MixerSoundPlayerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The last argument overwrites a driver left in the environment by an earlier test. A test
        // that wants another driver sets it again before it makes its player.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(writeWav(tone, squareWave(0.5, kToneLevel)));
    }

    const TempFolder& dir = tempFolder;
    // Built from dir, which is therefore declared before it.
    std::string tone = dir / "tone.wav";
};

TEST_F(MixerSoundPlayerTest, DiskDriverReceivesTheEffect) {
    std::string raw = dir / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per period: faster than real time
    {
        // The inner scope ends the player before the file is read, so the disk driver is no longer
        // writing to it.
        MixerSoundPlayer player;
        LevelTap tap;
        player.addMixTap(&tap);
        ASSERT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);
        // At 48000 frames a second, 24000 is the whole half-second tone.
        ASSERT_TRUE(tap.waitForSound(24000));
        player.removeMixTap(&tap);
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // The wave swings to both sides of zero, so the absolute value is compared; silence before and
    // after the tone does not count.
    long atFullLevel =
        std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) == mixed(kToneLevel); });
    // 24000 frames with a left and a right sample each make 48000 samples.
    EXPECT_GE(atFullLevel, 24000 * 2);
}

TEST_F(MixerSoundPlayerTest, WithoutADeviceItSaysSoOnceAndPlaysOnTheDummyDriver) {
    // SDL knows no driver of this name, so opening the device fails and the player has to fall
    // back.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    stage::LogCapture capture(true);
    MixerSoundPlayer player;
    EXPECT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(capture.count("No audio device"), 1u);
    EXPECT_EQ(player.getDeviceFormat().driver, "dummy");
}

TEST_F(MixerSoundPlayerTest, ReportsTheFormatItMixesIn) {
    MixerSoundPlayer player;
    LevelTap tap;
    player.addMixTap(&tap);
    ASSERT_TRUE(player.open());
    // Eight periods of 256 frames, so the format is read from a device that is really running.
    ASSERT_TRUE(tap.waitForFrames(2048));
    player.removeMixTap(&tap);
    MixerSoundPlayer::DeviceFormat format = player.getDeviceFormat();
    EXPECT_EQ(format.driver, "dummy");
    EXPECT_EQ(format.sampleRate, 48000);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.periodFrames, 256);
    EXPECT_EQ(format.queuedPeriods, 1);
}

TEST_F(MixerSoundPlayerTest, MissingOrUndecodableFilesAreLoggedByName) {
    std::string missing = dir / "missing.mp3";
    std::string broken = dir / "broken.mp3";
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the player opens it.
    std::ofstream(broken) << "this is not an mp3 at all, just text pretending to be one";
    MixerSoundPlayer player;
    for (const std::string& path : {missing, broken}) {
        SCOPED_TRACE(path);
        stage::LogCapture capture(true);
        EXPECT_EQ(player.playEffect(path, false, 1.0f, 0.0f, 1.0f), -1);
        EXPECT_FALSE(player.playMusic(path));
        EXPECT_FALSE(player.isMusicPlaying());
        // One line from playEffect and one from playMusic, each naming the file; the capture is
        // new for each path, so the counts do not add up.
        EXPECT_EQ(capture.count(path), 2u);
    }
}

// Every voice as loud as the next: the oldest yields.
TEST_F(MixerSoundPlayerTest, PastTheLastVoiceTheOldestOfTheQuietestYields) {
    MixerSoundPlayer player;
    std::vector<int> voices;
    for (int i = 0; i < MixerSoundPlayer::kVoiceCount; ++i)
        voices.push_back(player.playEffect(tone, true, 1.0f, 0.0f, 1.0f));
    // A set drops repeats, so its size shows that no voice was handed out twice before all were in
    // use.
    std::set<int> distinct(voices.begin(), voices.end());
    EXPECT_EQ(distinct.size(), 128u);
    // Voice numbers start at 0, which is why a successful play is tested as >= 0 and a failed one
    // gives -1.
    EXPECT_EQ(*distinct.begin(), 0);
    // The stolen voice becomes the newest: the next steal takes the second oldest.
    EXPECT_EQ(player.playEffect(tone, true, 1.0f, 0.0f, 1.0f), voices[0]);
    EXPECT_EQ(player.playEffect(tone, true, 1.0f, 0.0f, 1.0f), voices[1]);
}

TEST_F(MixerSoundPlayerTest, TheTapHearsTheEffectAtItsLevelAndSide) {
    struct Case {
        float gain, effectsVolume, pan;
        int left, right;
    };
    // Gain and effects volume multiply, so 0.5 in either halves 16000 to 8000. Pan only lowers the
    // side it moves away from: at 0.5 the left falls to 8000 while the right stays at 16000, and
    // at 1 the left is silent. The levels here are before the voice gain, which mixed() applies
    // below.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 16000, 16000}, {0.5f, 1.0f, 0.0f, 8000, 8000}, {1.0f, 0.5f, 0.0f, 8000, 8000},
        {1.0f, 1.0f, -1.0f, 16000, 0},    {1.0f, 1.0f, 1.0f, 0, 16000},   {1.0f, 1.0f, 0.5f, 8000, 16000},
        {0.1f, 1.0f, 0.0f, 1600, 1600},
    };
    // By bare name, as the app plays its samples.
    stage::FileLocator::getInstance().addSearchPath(dir.getPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " volume " << c.effectsVolume << " pan " << c.pan);
        // A new player and tap for each case, so that no peak carries over from the case before.
        MixerSoundPlayer player;
        LevelTap tap;
        player.addMixTap(&tap);
        player.setEffectsVolume(c.effectsVolume);
        ASSERT_GE(player.playEffect("tone.wav", false, 1.0f, c.pan, c.gain), 0);
        ASSERT_TRUE(tap.waitForSound(4800));
        player.removeMixTap(&tap);
        EXPECT_NEAR(tap.getPeakLeft(), mixed(c.left), 2);
        EXPECT_NEAR(tap.getPeakRight(), mixed(c.right), 2);
    }
}

// Hears the delays the player reports, each as the audio thread mixed the sound.
class StartLatencyRecorder : public stage::StartLatencyObserver {
public:
    // Each play takes the time set just before it; an empty value marks a play that is not to be
    // measured.
    std::optional<Clock::time_point> getInputArrival() const override { return arrival; }
    void onFirstFrameMixed(Clock::time_point input, Clock::time_point mixed) override {
        // The audio thread adds delays while the test reads them, so both sides take the mutex.
        std::lock_guard lock(mutex);
        delays.push_back(mixed - input);
    }
    // Returns a copy, so the caller can go through it without holding the lock.
    std::vector<Clock::duration> getDelays() const {
        std::lock_guard lock(mutex);
        return delays;
    }

    std::optional<Clock::time_point> arrival;

private:
    mutable std::mutex mutex;
    std::vector<Clock::duration> delays;
};

TEST_F(MixerSoundPlayerTest, StartLatencyRunsFromTheInputTimeOfInstrumentedPlaysOnly) {
    using namespace std::chrono;
    MixerSoundPlayer player;
    StartLatencyRecorder recorder;
    player.setStartLatencyObserver(&recorder);
    auto now = steady_clock::now();
    // Input times are set back by whole seconds so that each delay tells which play it belongs to:
    // one second plus the short real delay lands between 1 and 2.
    recorder.arrival = now - seconds(1);
    ASSERT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);
    recorder.arrival.reset();
    ASSERT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);  // not instrumented
    recorder.arrival = now - seconds(3);
    ASSERT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);
    ASSERT_GE(player.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0);  // the same input again

    std::vector<steady_clock::duration> latencies;
    // The tap only paces the wait: each round lets another 256 frames be mixed, then copies the
    // delays, until three have come or the tap gives up.
    LevelTap tap;
    player.addMixTap(&tap);
    // Voices are mixed in the order they started, so three entries cover all four plays.
    for (long frames = 256; latencies.size() < 3 && tap.waitForFrames(frames); frames += 256)
        latencies = recorder.getDelays();
    player.removeMixTap(&tap);
    // The recorder is declared after the player and so destroyed before it; the player must not
    // keep a pointer to it.
    player.setStartLatencyObserver(nullptr);
    ASSERT_EQ(latencies.size(), 3u);
    EXPECT_GE(latencies[0], seconds(1));
    EXPECT_LT(latencies[0], seconds(2));
    // Plays three and four share one input time, and both are reported: the first of them does not
    // use it up.
    for (size_t i : {1u, 2u}) {
        EXPECT_GE(latencies[i], seconds(3));
        EXPECT_LT(latencies[i], seconds(4));
    }
}

TEST_F(MixerSoundPlayerTest, PlaysTheProgramsMp3Samples) {
    const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
    // The variable must be set by whoever runs the tests; the string below cannot be built from a
    // null pointer.
    ASSERT_NE(source, nullptr);
    stage::FileLocator::getInstance().addSearchPath(std::string(source) + "/Resources/res/sounds");
    MixerSoundPlayer player;
    LevelTap tap;
    player.addMixTap(&tap);
    ASSERT_GE(player.playEffect("w_40.mp3", false, 1.0f, 0.0f, 1.0f), 0);
    ASSERT_TRUE(tap.waitForSound(4800));
    player.removeMixTap(&tap);
    EXPECT_GT(tap.getPeakLeft(), 1000);
}

// libmpg123's own 16-bit output of a mono file, the reference for an effect's samples.
std::vector<int16_t> decodeMono(const std::string& path) {
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    // Clears every output format the decoder would accept, so that the one set next is the only
    // one it can deliver.
    mpg123_format_none(decoder);
    mpg123_format(decoder, 48000, MPG123_MONO, MPG123_ENC_SIGNED_16);
    std::vector<int16_t> samples;
    if (mpg123_open(decoder, path.c_str()) == MPG123_OK) {
        int16_t block[4096];
        size_t done = 0;
        // MPG123_NEW_FORMAT announces the stream's format and is no end; the end of the file or an
        // error stops the loop.
        for (int result = MPG123_OK; result == MPG123_OK || result == MPG123_NEW_FORMAT;) {
            result = mpg123_read(decoder, reinterpret_cast<unsigned char*>(block), sizeof block, &done);
            // done counts bytes, hence the division. It is used whatever the result, since the
            // last read may still bring samples.
            samples.insert(samples.end(), block, block + done / sizeof(int16_t));
        }
    }
    mpg123_delete(decoder);
    return samples;
}

// SDL_mixer decodes to float and SDL's conversion to 16 bits differs by processor (it
// rounds on x86 and truncates on arm64): a key sample is libmpg123's 16 bits as they are,
// which x86 and arm64 give alike to within 1 LSB.
TEST_F(MixerSoundPlayerTest, AnMp3EffectHoldsTheDecodersSixteenBitSamples) {
    const std::string path = dir / "key.mp3";
    ASSERT_TRUE(writeMp3(path, {.channels = 1, .seconds = 0.5}));
    const std::vector<int16_t> reference = decodeMono(path);
    // Half a second is 24000 samples. A file that failed to open gives an empty reference and
    // stops the test here.
    ASSERT_GT(reference.size(), 20000u);
    MixerSoundPlayer player;
    player.preloadEffect(path);
    const stage::VoiceMixer::Sample* sample = player.findEffect(path);
    ASSERT_NE(sample, nullptr);
    // The last hundredth of a second fades out where the silent tail is cut.
    const size_t fade = 480;
    // The cut tail may make the sample shorter than the reference, but by no more than a tenth. It
    // may not be longer, or the loop below would read past the end of the reference.
    ASSERT_GT(sample->getFrameCount(), reference.size() * 9 / 10);
    ASSERT_LE(sample->getFrameCount(), reference.size());
    size_t differing = 0;
    // Adding the fade to i, rather than taking it from the unsigned frame count, cannot wrap
    // around for a very short sample.
    for (size_t i = 0; i + fade < sample->getFrameCount(); ++i) differing += sample->getFrame(i) != reference[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(MixerSoundPlayerTest, PitchIsIgnoredWithOneLogLine) {
    stage::LogCapture capture(true);
    MixerSoundPlayer player;
    EXPECT_GE(player.playEffect(tone, false, 2.0f, 0.0f, 1.0f), 0);
    EXPECT_GE(player.playEffect(tone, false, 0.5f, 0.0f, 1.0f), 0);
    // Both plays asked for a pitch other than 1 and both started, but only the first is logged.
    EXPECT_EQ(capture.count("Pitch"), 1u);
}

// A recording is music: decoded as it plays, to its end, which is seen.
TEST_F(MixerSoundPlayerTest, MusicPlaysUntilStoppedOrItsEnd) {
    const std::string recording = dir / "take.mp3";
    ASSERT_TRUE(writeMp3(recording, {.seconds = 0.3}));
    MixerSoundPlayer player;
    LevelTap tap;
    player.addMixTap(&tap);
    ASSERT_TRUE(player.playMusic(recording));
    EXPECT_TRUE(player.isMusicPlaying());
    ASSERT_TRUE(tap.waitForSound(2400));
    player.stopMusic();
    EXPECT_FALSE(player.isMusicPlaying());
    EXPECT_GT(tap.getPeakLeft(), 1000);
    // A second tap counts from zero; the first has already heard the part before the stop.
    LevelTap later;
    player.addMixTap(&later);
    ASSERT_TRUE(player.playMusic(recording));
    // A full second, more than three times the length of the 0.3 second recording, so its end has
    // surely passed.
    ASSERT_TRUE(later.waitForFrames(48000));
    EXPECT_FALSE(player.isMusicPlaying()) << "the end of the music";
    player.removeMixTap(&later);
    player.removeMixTap(&tap);
}

// What is not a recording is refused at once, and nothing plays.
TEST_F(MixerSoundPlayerTest, MusicThatIsNotMp3IsRefused) {
    stage::LogCapture capture(true);
    MixerSoundPlayer player;
    const std::string text = dir / "notes.mp3";
    std::ofstream(text) << std::string(100000, 'x');
    // The tone is a sound file that plays well as an effect, yet as music it is refused like the
    // text and the missing file.
    for (const std::string& file : {text, tone, dir / "missing.mp3"}) {
        EXPECT_FALSE(player.playMusic(file)) << file;
        EXPECT_FALSE(player.isMusicPlaying()) << file;
        EXPECT_TRUE(capture.contains("Cannot play music file " + file)) << file;
    }
}

}  // namespace

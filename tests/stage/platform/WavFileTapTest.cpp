/*
 * Checks that a mix tap writes what it hears to a WAV file. start() registers the tap with the
 * current SoundPlayer and stop() removes it; the file is then parsed here independently and its
 * samples checked. A recording player supplies known samples, also for paths that cannot be
 * written, while the last test records the real mixer.
 */
#include "stage/platform/WavFileTap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "stage/platform/LogCapture.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/LevelTap.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneWav.h"

namespace {

struct WavFile {
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// The top byte is widened first: shifted as an int, 0x80 or more would overflow into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads a canonical PCM WAV and checks that every size field agrees with the file.
WavFile readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    // The size is tested first so that the 44 header bytes exist before they are indexed.
    if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVEfmt ", 8) ||
        std::memcmp(&b[36], "data", 4))
        return wav;
    uint32_t dataBytes = le32(&b[40]);
    wav.channels = le16(&b[22]);
    wav.sampleRate = static_cast<int>(le32(&b[24]));
    // For 48000 Hz stereo in 16 bits a frame takes 4 bytes and a second 192000; the RIFF size
    // leaves out its first 8 bytes, hence 36 plus the data.
    wav.valid = le32(&b[4]) == 36 + dataBytes && dataBytes == b.size() - 44 && le16(&b[20]) == 1 &&
                le16(&b[34]) == 16 && le16(&b[32]) == 2 * wav.channels &&
                le32(&b[28]) == static_cast<uint32_t>(wav.sampleRate * 2 * wav.channels);
    wav.samples.resize(dataBytes / 2);
    std::memcpy(wav.samples.data(), &b[44], wav.samples.size() * 2);
    return wav;
}

class WavFileTapTest : public ::testing::Test {
protected:
    // The players are locals of the tests and gone by now, so the shared pointer must not keep
    // pointing at one.
    void TearDown() override { stage::SoundPlayer::setInstance(nullptr); }
    TempFolder dir;
};

TEST_F(WavFileTapTest, WritesExactlyWhatItHeardAsAValidWav) {
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    std::vector<int16_t> mix = squareWave(1.5, 1234);
    mix[7] = -32768;  // a sample at the very end of the range survives too
    stage::WavFileTap wav;
    ASSERT_TRUE(wav.start(dir / "out.wav"));
    ASSERT_EQ(player.getTaps().size(), 1u);
    player.feed(mix);
    wav.stop();
    EXPECT_TRUE(player.getTaps().empty());

    WavFile written = readWav(dir / "out.wav");
    EXPECT_TRUE(written.valid);
    EXPECT_EQ(written.channels, 2);
    EXPECT_EQ(written.sampleRate, 48000);
    EXPECT_EQ(written.samples, mix);
}

TEST_F(WavFileTapTest, FilesThatCannotBeWrittenAreLoggedByName) {
    struct Case {
        std::string path;
        bool starts;
    };
    // /dev/full opens but refuses every write, so start() succeeds and the error only shows later;
    // a missing folder fails at start().
    const Case cases[] = {{"/dev/full", true}, {dir / "no-such-folder/out.wav", false}};
    RecordingSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        stage::LogCapture capture(true);
        stage::WavFileTap wav;
        EXPECT_EQ(wav.start(c.path), c.starts);
        player.feed(squareWave(0.2, 1000));
        wav.stop();
        EXPECT_TRUE(capture.contains(c.path));
        EXPECT_TRUE(player.getTaps().empty());
    }
}

TEST_F(WavFileTapTest, RecordsTheRealMix) {
    // Has to be set before the player opens audio, as SDL picks its driver then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(writeWav(dir / "tone.wav", squareWave(0.5, 16000)));
    stage::MixerSoundPlayer player;
    stage::SoundPlayer::setInstance(&player);
    LevelTap level;
    player.addMixTap(&level);
    stage::WavFileTap wav;
    ASSERT_TRUE(wav.start(dir / "out.wav"));
    ASSERT_GE(player.playEffect(dir / "tone.wav", false, 1.0f, 0.0f, 1.0f), 0);
    // The mix arrives asynchronously, so recording may stop only after the sound has been heard.
    ASSERT_TRUE(level.waitForSound(9600));
    wav.stop();
    // level is destroyed before player, so it must be unregistered first.
    player.removeMixTap(&level);

    WavFile written = readWav(dir / "out.wav");
    EXPECT_TRUE(written.valid);
    const auto mixed = static_cast<int16_t>(std::lround(16000 * stage::VoiceMixer::kVoiceGain));
    long loud = std::count(written.samples.begin(), written.samples.end(), mixed);
    EXPECT_GE(loud, 4800);
}

}  // namespace

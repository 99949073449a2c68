#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "stage/platform/FileLocator.h"
#include "stage/platform/MixerSoundPlayer.h"
#include "tests/content/ContentFixture.h"

namespace {

constexpr int kAudiblePeak = 3277;  // -20 dBFS of 16-bit sound

// The 88 keys' samples, white keys from A0 up, then black keys from A#0 up.
std::vector<std::string> keySamples() {
    std::vector<std::string> names;
    for (int white = 1; white <= 52; ++white) names.push_back("w_" + std::to_string(white) + ".mp3");
    for (int black = 1; black <= 36; ++black) names.push_back("b_" + std::to_string(black) + ".mp3");
    return names;
}

struct Levels {
    double seconds = 0;
    int peak = 0;
    double onsetMilliseconds = 0;  // the first sample above 1 % of the peak
};

class SampleContentTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The engine's player opens the mixer as the app does, so samples decode into
        // the format they are played in.
        ASSERT_TRUE(player.open());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        ASSERT_EQ(format, AUDIO_S16SYS);
        framesPerSecond = frequency;
        channelCount = channels;
    }
    void TearDown() override {
        player.close();
        ContentFixture::TearDown();
    }

    // The sample found by its bare name and decoded whole; nothing, and why in
    // `problem`, when it cannot be.
    std::optional<Levels> measure(const std::string& name, std::string& problem) const {
        std::string path = stage::FileLocator::getInstance().fullPathFor(name);
        if (path.empty()) {
            problem = "not found";
            return std::nullopt;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            problem = std::string("does not decode: ") + Mix_GetError();
            return std::nullopt;
        }
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(int16_t);
        Levels levels;
        levels.seconds = double(count) / channelCount / framesPerSecond;
        for (size_t i = 0; i < count; ++i) levels.peak = std::max(levels.peak, std::abs(int(samples[i])));
        auto onset = std::find_if(samples, samples + count, [&](int16_t s) { return std::abs(int(s)) * 100 > levels.peak; });
        levels.onsetMilliseconds = 1000.0 * double(onset - samples) / channelCount / framesPerSecond;
        Mix_FreeChunk(chunk);
        return levels;
    }

    stage::MixerSoundPlayer player;
    int framesPerSecond = 0;
    int channelCount = 0;
};

TEST_F(SampleContentTest, EverySampleIsASoundThatStartsAtOnce) {
    struct SampleCase {
        std::string name;
        double minSeconds, maxSeconds;
    };
    // A key rings on for seconds; the button click is over at once.
    std::vector<SampleCase> cases{{"buttonEff.mp3", 0.01, 0.5}};
    for (const std::string& name : keySamples()) cases.push_back({name, 2.0, 30.0});
    const std::string sounds = resourcesFolder() + "/res/sounds/";
    for (const SampleCase& sample : cases) {
        std::string problem;
        std::optional<Levels> levels = measure(sample.name, problem);
        if (!levels) {
            ADD_FAILURE() << sample.name << ": " << problem;
            continue;
        }
        EXPECT_EQ(stage::FileLocator::getInstance().fullPathFor(sample.name), sounds + sample.name)
            << sample.name << " lies outside the sounds folder";
        if (levels->peak < kAudiblePeak) {
            ADD_FAILURE() << sample.name << " is all but silent: peak " << levels->peak;
            continue;
        }
        EXPECT_LE(levels->onsetMilliseconds, 2.0) << sample.name << " starts late";
        EXPECT_GE(levels->seconds, sample.minSeconds) << sample.name << " is cut short";
        EXPECT_LE(levels->seconds, sample.maxSeconds) << sample.name << " runs on too long";
    }
}

// No key may stand out from its neighbours when the same touch plays it.
TEST_F(SampleContentTest, KeySamplesShareOnePeakLevel) {
    std::string loudest, softest;
    int loudestPeak = 0, softestPeak = 1 << 16;
    for (const std::string& name : keySamples()) {
        std::string problem;
        std::optional<Levels> levels = measure(name, problem);
        if (!levels) continue;  // the test above names it
        if (levels->peak > loudestPeak) {
            loudestPeak = levels->peak;
            loudest = name;
        }
        if (levels->peak < softestPeak) {
            softestPeak = levels->peak;
            softest = name;
        }
    }
    const double spreadDecibels = 20 * std::log10(double(loudestPeak) / softestPeak);
    EXPECT_LE(spreadDecibels, 2.0) << loudest << " peaks at " << loudestPeak << ", " << softest << " at " << softestPeak;
}

}  // namespace

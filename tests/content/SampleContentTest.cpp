#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "stage/platform/FileLocator.h"
#include "tests/content/ContentFixture.h"
#include "tools/samples/KeySample.h"
#include "tools/samples/KeySampleMeter.h"
#include "tools/samples/MonoSound.h"
#include "tools/samples/StraightLine.h"

// The samples are measured as the render measured them when it tuned and levelled them
// (tools/samples/KeySampleMeter.h says how); these are the bounds they must keep.
namespace {

constexpr double kAudiblePeakDb = -20;
// A peak this close to full scale has been clipped on the way.
constexpr double kHighestPeakDb = -0.5;
constexpr double kLatestOnsetMilliseconds = 0.5;
constexpr double kMostCentsOffEqualTemperament = 5;
constexpr double kLargestNeighbourStepDb = 1.5;
// The keyboard's loudness stays this close to one straight line through all keys ...
constexpr double kFarthestFromTheLineDb = 1.5;
// ... which may fall towards the treble, gently, but not rise.
constexpr double kSteepestFallDb = 10;

class SampleContentTest : public ContentFixture {
protected:
    // The sample found by its bare name, as the app finds it, and decoded whole;
    // nothing, with a failure that names it, when it cannot be.
    static std::optional<MonoSound> decode(const std::string& name) {
        const std::string path = stage::FileLocator::getInstance().fullPathFor(name);
        if (path.empty()) {
            ADD_FAILURE() << name << " not found";
            return std::nullopt;
        }
        EXPECT_EQ(path, resourcesFolder() + "/res/sounds/" + name) << name << " lies outside the sounds folder";
        std::string problem;
        std::optional<MonoSound> sound = MonoSound::decodeMp3(path, problem);
        if (!sound) ADD_FAILURE() << name << " does not decode: " << problem;
        return sound;
    }

    struct KeyLevel {
        KeySample key;
        double levelDb;
    };

    // Every key that decodes, from A0 up.
    static std::vector<KeyLevel> keyLevels() {
        std::vector<KeyLevel> levels;
        for (const KeySample& key : KeySample::byPitch())
            if (auto sound = decode(key.fileName))
                levels.push_back({key, KeySampleMeter::measureEnvelope(*sound).levelDb});
        return levels;
    }
};

TEST_F(SampleContentTest, EverySampleIsASoundThatStartsAtOnce) {
    struct SampleCase {
        std::string name;
        double minSeconds, maxSeconds;
    };
    // A key rings on for seconds; the button click is over at once.
    std::vector<SampleCase> cases{{"buttonEff.mp3", 0.01, 0.5}};
    for (const KeySample& key : KeySample::all()) cases.push_back({key.fileName, 2.0, 30.0});
    for (const SampleCase& sample : cases) {
        std::optional<MonoSound> sound = decode(sample.name);
        if (!sound) continue;
        const KeySampleMeter::Envelope envelope = KeySampleMeter::measureEnvelope(*sound);
        if (envelope.peakDb < kAudiblePeakDb) {
            ADD_FAILURE() << sample.name << " is all but silent: peak " << envelope.peakDb << " dB";
            continue;
        }
        EXPECT_LE(envelope.peakDb, kHighestPeakDb) << sample.name << " reaches full scale";
        EXPECT_LE(envelope.onsetMilliseconds, kLatestOnsetMilliseconds) << sample.name << " starts late";
        EXPECT_GE(sound->getSeconds(), sample.minSeconds) << sample.name << " is cut short";
        EXPECT_LE(sound->getSeconds(), sample.maxSeconds) << sample.name << " runs on too long";
    }
}

TEST_F(SampleContentTest, EveryKeySoundsItsNoteInEqualTemperament) {
    for (const KeySample& key : KeySample::byPitch()) {
        std::optional<MonoSound> sound = decode(key.fileName);
        if (!sound) continue;
        const auto pitch =
            KeySampleMeter::measurePitch(*sound, KeySampleMeter::measureEnvelope(*sound), key.getEqualTemperedHz());
        if (pitch.partials == 0) {
            ADD_FAILURE() << key.fileName << " (" << key.getNoteName() << ") has no partial near its note";
            continue;
        }
        EXPECT_LE(std::fabs(pitch.cents), kMostCentsOffEqualTemperament)
            << key.fileName << " (" << key.getNoteName() << ") is " << pitch.cents << " cents off "
            << key.getEqualTemperedHz() << " Hz";
    }
}

// An evenly played scale sounds even: no key stands out from its neighbours, and no
// register from the rest.
TEST_F(SampleContentTest, KeyLoudnessFollowsOneSmoothCurve) {
    const std::vector<KeyLevel> levels = keyLevels();
    ASSERT_EQ(levels.size(), KeySample::all().size());
    std::vector<double> notes, decibels;
    for (const KeyLevel& level : levels) {
        notes.push_back(level.key.midiNote);
        decibels.push_back(level.levelDb);
    }
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE(std::fabs(decibels[i] - decibels[i - 1]), kLargestNeighbourStepDb)
            << levels[i - 1].key.getNoteName() << " → " << levels[i].key.getNoteName() << ": " << decibels[i - 1]
            << " → " << decibels[i] << " dB";
    const StraightLine line = StraightLine::fit(notes, decibels);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_LE(std::fabs(decibels[i] - line.at(notes[i])), kFarthestFromTheLineDb)
            << levels[i].key.getNoteName() << " at " << decibels[i] << " dB, the keyboard's line at "
            << line.at(notes[i]);
    const double fall = line.at(notes.front()) - line.at(notes.back());
    EXPECT_GE(fall, 0) << "the treble is louder than the bass";
    EXPECT_LE(fall, kSteepestFallDb) << "the treble is far softer than the bass";
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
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
constexpr double kLargestNeighbourStepDb = 1.5;
// The keyboard's loudness stays this close to one straight line through all keys ...
constexpr double kFarthestFromTheLineDb = 1.5;
// ... which may fall towards the treble, gently, but not rise.
constexpr double kSteepestFallDb = 10;
// Tuned as a tuner tunes a grand: A4 at 440 Hz, the middle close to equal temperament,
// the ends stretched, all of it one smooth curve.
constexpr double kMostCentsOffA4 = 0.5;
constexpr double kMostCentsInTheMiddle = 3;  // from C3 to C6
constexpr int kC3 = 48, kA4 = 69, kC6 = 84, kA0 = 21, kC8 = 108;
constexpr double kLargestCentsStep = 2;
// A note rings out: where its file ends it has fallen this far below its loudest 50 ms (not
// its peak sample, some 10 dB above what is heard as its level), ...
constexpr double kHighestTailDb = -45;
// ... the lowest octave (below A1) rings this long at least, ...
constexpr int kA1 = 33;
constexpr double kLeastBassSeconds = 20;
// ... and no damper stops it: over its last second it falls at most this much faster than
// over the second before (a damper's release falls some 50 dB a second faster).
constexpr double kMostFallSpeedUpDbPerSecond = 15;
// Neighbours differ at most this much in colour (spectral centroid of the first 0.5 s, and
// the fundamental against the second partial) and in sustain (the time to fall 20 dB).
constexpr double kLeastNeighbourRatio = 0.75;  // and at most 1 / 0.75 = ×1.33
constexpr double kLargestFundamentalStepDb = 10;
constexpr double kLeastFallRatio = 0.625;  // and at most ×1.6
// Folding the recording's two channels into one loses at most this against the louder
// channel's level and fundamental.
constexpr double kMostChannelLossDb = 1.5;

struct MeasuredKey {
    KeySample key;
    KeySampleMeter::Measurement measurement;
};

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

    // Every key that decodes, from A0 up, measured once for the whole suite.
    static const std::vector<MeasuredKey>& measuredKeys() {
        static const std::vector<MeasuredKey> keys = [] {
            std::vector<MeasuredKey> measured;
            for (const KeySample& key : KeySample::byPitch())
                if (auto sound = decode(key.fileName))
                    measured.push_back({key, KeySampleMeter::measure(*sound, key.getEqualTemperedHz())});
            return measured;
        }();
        return keys;
    }

    static const MeasuredKey* findKey(const std::vector<MeasuredKey>& keys, int midiNote) {
        for (const MeasuredKey& key : keys)
            if (key.key.midiNote == midiNote) return &key;
        return nullptr;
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

TEST_F(SampleContentTest, KeysAreTunedToOneStretchedCurveAroundA4) {
    const std::vector<MeasuredKey>& keys = measuredKeys();
    ASSERT_EQ(keys.size(), KeySample::all().size());
    for (const MeasuredKey& k : keys)
        ASSERT_GT(k.measurement.pitch.partials, 0)
            << k.key.fileName << " (" << k.key.getNoteName() << ") has no partial near its note";
    const auto centsAt = [&](int note) { return findKey(keys, note)->measurement.pitch.cents; };
    EXPECT_LE(std::fabs(centsAt(kA4)), kMostCentsOffA4) << "A4 is off 440 Hz";
    for (int note = kC3; note <= kC6; ++note)
        EXPECT_LE(std::fabs(centsAt(note)), kMostCentsInTheMiddle)
            << findKey(keys, note)->key.getNoteName() << " is " << centsAt(note) << " cents off equal temperament";
    // Octaves tuned to the strings' own partials stretch the ends this far.
    EXPECT_GE(centsAt(kA0), -30) << "A0 is stretched too far";
    EXPECT_LE(centsAt(kA0), -10) << "A0 is hardly stretched";
    EXPECT_GE(centsAt(kC8), 15) << "C8 is hardly stretched";
    EXPECT_LE(centsAt(kC8), 40) << "C8 is stretched too far";
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(std::fabs(keys[i].measurement.pitch.cents - keys[i - 1].measurement.pitch.cents), kLargestCentsStep)
            << keys[i - 1].key.getNoteName() << " → " << keys[i].key.getNoteName() << ": "
            << keys[i - 1].measurement.pitch.cents << " → " << keys[i].measurement.pitch.cents << " cents";
}

// An evenly played scale sounds even: no key stands out from its neighbours, and no
// register from the rest.
TEST_F(SampleContentTest, KeyLoudnessFollowsOneSmoothCurve) {
    const std::vector<MeasuredKey>& keys = measuredKeys();
    ASSERT_EQ(keys.size(), KeySample::all().size());
    std::vector<double> notes, decibels;
    for (const MeasuredKey& k : keys) {
        notes.push_back(k.key.midiNote);
        decibels.push_back(k.measurement.envelope.levelDb);
    }
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(std::fabs(decibels[i] - decibels[i - 1]), kLargestNeighbourStepDb)
            << keys[i - 1].key.getNoteName() << " → " << keys[i].key.getNoteName() << ": " << decibels[i - 1] << " → "
            << decibels[i] << " dB";
    const StraightLine line = StraightLine::fit(notes, decibels);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_LE(std::fabs(decibels[i] - line.at(notes[i])), kFarthestFromTheLineDb)
            << keys[i].key.getNoteName() << " at " << decibels[i] << " dB, the keyboard's line at "
            << line.at(notes[i]);
    const double fall = line.at(notes.front()) - line.at(notes.back());
    EXPECT_GE(fall, 0) << "the treble is louder than the bass";
    EXPECT_LE(fall, kSteepestFallDb) << "the treble is far softer than the bass";
}

// One piano from key to key: no neighbour brighter or duller, fuller or thinner in the
// fundamental, or shorter or longer in its sustain than a zone of the recording would make it.
TEST_F(SampleContentTest, NeighbourKeysShareOneTimbre) {
    const std::vector<MeasuredKey>& keys = measuredKeys();
    ASSERT_EQ(keys.size(), KeySample::all().size());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto step = KeySampleMeter::NeighbourStep::between(keys[i - 1].measurement, keys[i].measurement);
        const std::string pair = keys[i - 1].key.getNoteName() + " → " + keys[i].key.getNoteName();
        EXPECT_GE(step.centroidRatio, kLeastNeighbourRatio) << pair << ": the centroid falls ×" << step.centroidRatio;
        EXPECT_LE(step.centroidRatio, 1 / kLeastNeighbourRatio)
            << pair << ": the centroid rises ×" << step.centroidRatio;
        EXPECT_LE(std::fabs(step.fundamentalOverSecondDb), kLargestFundamentalStepDb)
            << pair << ": the fundamental moves " << step.fundamentalOverSecondDb << " dB against the second partial";
        EXPECT_GE(step.fallRatio, kLeastFallRatio) << pair << ": the fall to -20 dB shortens ×" << step.fallRatio;
        EXPECT_LE(step.fallRatio, 1 / kLeastFallRatio) << pair << ": the fall to -20 dB lengthens ×" << step.fallRatio;
    }
}

TEST_F(SampleContentTest, EveryKeyRingsOutToItsEnd) {
    for (const MeasuredKey& k : measuredKeys()) {
        const KeySampleMeter::Decay& decay = k.measurement.decay;
        const std::string name = k.key.fileName + " (" + k.key.getNoteName() + ")";
        EXPECT_LE(decay.tailDb, kHighestTailDb) << name << " ends while its note still sounds";
        EXPECT_LE(decay.lateFallDbPerSecond, decay.earlierFallDbPerSecond + kMostFallSpeedUpDbPerSecond)
            << name << " is damped before its end: it falls " << decay.lateFallDbPerSecond
            << " dB/s over its last second, " << decay.earlierFallDbPerSecond << " dB/s before";
        if (k.key.midiNote < kA1) {
            EXPECT_GE(k.measurement.seconds, kLeastBassSeconds) << name << " stops before a grand's bass would";
        }
    }
}

// The render writes, beside the samples, what the louder of the recording's two channels
// held at each sample's own gain (assets/samples/channels.txt): file name, MIDI note, the
// fold's blend and shift and losses, then that channel's level and fundamental.
TEST_F(SampleContentTest, EveryMonoSampleKeepsWhatItsLouderChannelHeld) {
    const std::string path = std::string(std::getenv("GLISSANDO_SOURCE_DIR")) + "/assets/samples/channels.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path << " cannot be read";
    struct Louder {
        double levelDb, fundamentalDb;
    };
    std::map<std::string, Louder> louder;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file;
        double ignored = 0;
        Louder figures{};
        ASSERT_TRUE(fields >> file >> ignored >> ignored >> ignored >> ignored >> ignored >> ignored >>
                    figures.levelDb >> figures.fundamentalDb)
            << "cannot read the line \"" << line << "\"";
        ASSERT_TRUE(louder.emplace(file, figures).second) << file << " is listed twice";
    }
    const std::vector<MeasuredKey>& keys = measuredKeys();
    ASSERT_EQ(louder.size(), keys.size());
    for (const MeasuredKey& k : keys) {
        const auto found = louder.find(k.key.fileName);
        ASSERT_NE(found, louder.end()) << k.key.fileName << " is not listed";
        const KeySampleMeter::Colour& colour = k.measurement.colour;
        EXPECT_GE(colour.levelDb, found->second.levelDb - kMostChannelLossDb)
            << k.key.fileName << " (" << k.key.getNoteName() << ") lost level in the fold";
        EXPECT_GE(colour.fundamentalDb, found->second.fundamentalDb - kMostChannelLossDb)
            << k.key.fileName << " (" << k.key.getNoteName() << ") lost its fundamental in the fold";
    }
}

}  // namespace

// How the render's plan aims each key's voicing after the first, unvoiced pass.
#include "tools/samples/RenderPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

// Seven keys a semitone apart, all alike but for the fundamental over the second partial
// each was recorded with.
std::vector<KeySampleMeter::Measurement> recordedWith(const std::vector<double>& fundamentalOverSecondDb) {
    std::vector<KeySampleMeter::Measurement> measured;
    for (double db : fundamentalOverSecondDb) {
        KeySampleMeter::Measurement m;
        m.envelope = {-20, -6, 0, 0};
        m.pitch = {440, 0, 4};
        m.colour = {600, -20, -20, -20 - db};
        m.decay.fallSeconds = 2;
        measured.push_back(m);
    }
    return measured;
}

// A zone's jump is spread over the neighbours, but a key whose fundamental already stood
// 10 dB over its second partial is not aimed purer than that: its fundamental is left as
// recorded, while a key with a weak fundamental beside full ones is still raised, and one
// fuller than all around it still lowered.
TEST(RenderPlanTest, AKeyWithAStrongFundamentalIsNeverAimedPurerThanRecorded) {
    struct Case {
        std::vector<double> recordedDb;  // the middle key's is the one that counts
        int direction;                   // of the middle key's fundamental: -1 lowered, 0 left, 1 raised
    };
    const Case cases[] = {
        {{20, 20, 20, 12, 20, 20, 20}, 0},
        {{20, 20, 20, 2, 20, 20, 20}, 1},
        {{0, 0, 0, 14, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordedDb[3]);
        TempFolder folder;
        std::string lines;
        for (int note = 60; note < 67; ++note)
            lines += "k" + std::to_string(note) + ".mp3 " + std::to_string(note) + " 0 -6\n";
        std::string problem;
        const auto plan = RenderPlan::read(folder.write("plan", lines), problem);
        ASSERT_TRUE(plan) << problem;
        RenderPlan::Miss miss;
        const RenderPlan corrected = plan->corrected(recordedWith(c.recordedDb), miss);
        const RenderPlan::Key& key = corrected.getKeys()[3];
        const double fundamentalDb = key.voicing.fundamentalDb;
        EXPECT_EQ((fundamentalDb > 0) - (fundamentalDb < 0), c.direction) << fundamentalDb << " dB";
        if (c.direction == 0) {
            EXPECT_EQ(key.aimedFundamentalOverSecondDb, c.recordedDb[3]);
        }
    }
}

}  // namespace

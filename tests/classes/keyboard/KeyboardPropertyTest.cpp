// Random fingers over a keyboard at random pan and zoom: whatever the fingers do, keys
// are held only by fingers that are down, the pressed list stays within the keys held,
// and once every finger has lifted nothing is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "Classes/Sprite/KeyTables.h"
#include "KeyboardFixture.h"
#include "stage/platform/LogCapture.h"

namespace {

using stage::TouchPhase;
using stage::TouchPoint;
using stage::Vec2;

constexpr float kSmallestZoom = 0.1836969f;  // all 52 white keys across the screen
constexpr float kLargestZoom = 1.5920398f;   // six white keys across
// Ids run from 0 to 4, and land gives out no others.
constexpr int kFingers = 5;
constexpr int kEventsPerRun = 4000;

// The test parameter seeds the generator. The fixture keeps its own model of the hand, a map from
// finger id to last location, and changes it along with every event it sends, so checkHolds can
// compare the keyboard with the fingers that are really down.
class KeyboardPropertyTest : public KeyboardFixture, public testing::WithParamInterface<unsigned> {
protected:
    // The zoom is set first because the room for panning depends on the keyboard's width at that
    // zoom. A width of 3000 leaves 1720 of slack, so x falls between -1720 and 0; a keyboard no
    // wider than 1280 has no slack and stays at 0.
    void placeKeyboard(std::mt19937& random) {
        float zoom = std::uniform_real_distribution<float>(kSmallestZoom, kLargestZoom)(random);
        layer->setKeyNodeScale(zoom);
        float slack = std::max(0.0f, layer->getKeyNodeSizeX() - 1280);
        layer->setKeyNodePos(Vec2(-std::uniform_real_distribution<float>(0, slack)(random), 0));
    }

    // The range reaches 20 past each edge of a 1280 by 720 screen, so some touches miss it
    // altogether. Braces evaluate their values from left to right, so x is always drawn before y
    // and a seed keeps its meaning.
    Vec2 anywhere(std::mt19937& random) {
        return {std::uniform_real_distribution<float>(-20, 1300)(random),
                std::uniform_real_distribution<float>(-20, 740)(random)};
    }

    // One time in ten the finger jumps anywhere, five times it moves by up to 8 and four times by
    // up to 90. The vertical part is cut to 0.3, so a long move changes y by at most 27 and runs
    // mainly across the keys.
    Vec2 nudge(Vec2 from, std::mt19937& random) {
        int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind == 0) return anywhere(random);
        float reach = kind < 6 ? 8.0f : 90.0f;
        std::uniform_real_distribution<float> step(-reach, reach);
        return {from.x + step(random), from.y + step(random) * 0.3f};
    }

    // A roll whose branch does not apply falls through to the next. With five fingers down, a roll
    // below 12 lifts one instead of landing another; with none down, 12 to 21 moves the keyboard
    // just as 22 does, and higher rolls do nothing. Of the lifts, 19 to 21 are sent as Cancelled.
    void step(std::mt19937& random) {
        std::uniform_int_distribution<int> pick(0, 99);
        int roll = pick(random);
        if (roll < 12 && int(fingers.size()) < kFingers) return land(random);
        if (roll < 22 && !fingers.empty()) return lift(random, roll < 19 ? TouchPhase::Ended : TouchPhase::Cancelled);
        if (roll < 23) return placeKeyboard(random);
        if (!fingers.empty()) slide(random);
    }

    // One or two fingers in one event, on the lowest free ids like a phone's pointers.
    void land(std::mt19937& random) {
        std::vector<TouchPoint> points;
        int count = std::uniform_int_distribution<int>(1, 2)(random);
        // With four fingers already down only one id is free, so a single finger lands even when
        // two were drawn.
        for (int id = 0; id < kFingers && int(points.size()) < count; ++id) {
            if (fingers.count(id)) continue;
            fingers[id] = anywhere(random);
            points.push_back({id, fingers[id]});
        }
        dispatcher().dispatchTouches(TouchPhase::Began, points);
    }

    // At least one finger must be down, or size() - 1 would wrap around. The lift is reported at a
    // nudged place, so a finger can come up over a key it never touched before. The entry is
    // erased last because the event still reads its id and location through the iterator.
    void lift(std::mt19937& random, TouchPhase phase) {
        auto finger = std::next(fingers.begin(), std::uniform_int_distribution<size_t>(0, fingers.size() - 1)(random));
        dispatcher().dispatchTouches(phase, {{finger->first, nudge(finger->second, random)}});
        fingers.erase(finger);
    }

    // Mostly every finger down in one event, as phones report moves; sometimes one alone.
    void slide(std::mt19937& random) {
        bool all = std::uniform_int_distribution<int>(0, 3)(random) > 0;
        std::vector<TouchPoint> points;
        // The binding is a reference, so the new location is stored in the model as well as sent.
        // When one finger moves alone it is the one with the lowest id, as the map is ordered.
        for (auto& [id, location] : fingers) {
            if (!all && !points.empty()) break;
            location = nudge(location, random);
            points.push_back({id, location});
        }
        dispatcher().dispatchTouches(TouchPhase::Moved, points);
    }

    // An id of -1 means that no finger holds the key. The check on the list runs one way: each
    // listed key must be held, but a held key need not be listed. A failed ASSERT leaves only this
    // function, which is why the caller wraps it in ASSERT_NO_FATAL_FAILURE.
    void checkHolds() const {
        for (int i = 0; i < kKeyCount; ++i) {
            PianoKey* k = key(layer, i);
            ASSERT_EQ(k->isSelected(), k->getTouchesId() != -1) << "key " << i;
            if (k->isSelected()) {
                ASSERT_EQ(fingers.count(k->getTouchesId()), 1u) << "key " << i << " held by a lifted finger";
            }
        }
        std::set<const PianoKey*> listed;
        for (const auto& entry : layer->getPressedKeys()) {
            ASSERT_TRUE(entry->isSelected()) << "released key " << entry->getTag() << " still listed";
            ASSERT_TRUE(listed.insert(entry.get()).second) << "key " << entry->getTag() << " listed twice";
        }
    }

    PianoKeyLayer* layer = nullptr;
    std::map<int, Vec2> fingers;
};

TEST_P(KeyboardPropertyTest, EveryFingerLiftedLeavesNothingHeld) {
    stage::LogCapture quiet(true);
    std::mt19937 random(GetParam());
    layer = addKeyboard();
    placeKeyboard(random);
    for (int event = 0; event < kEventsPerRun; ++event) {
        step(random);
        ASSERT_NO_FATAL_FAILURE(checkHolds()) << "after event " << event;
        if (fingers.empty()) {
            ASSERT_TRUE(layer->getPressedKeys().empty()) << "after event " << event;
        }
        // Emptied now and then so that the captured log does not pile up over thousands of events.
        if (event % 256 == 0) quiet.clear();
    }
    while (!fingers.empty()) lift(random, TouchPhase::Ended);
    for (int i = 0; i < kKeyCount; ++i) EXPECT_FALSE(key(layer, i)->isSelected()) << i;
    EXPECT_TRUE(layer->getPressedKeys().empty());
    for (const RecordingSoundPlayer::Effect& play : sound.getEffects()) ASSERT_EQ(play.volume, 1.0f);
    EXPECT_GT(sound.getEffects().size(), 100u) << "the fingers hardly played: the run proves little";
}

// Fixed seeds make a failing run repeatable, though only with the same standard library: the
// standard fixes the output of mt19937 but not that of the distributions.
INSTANTIATE_TEST_SUITE_P(Seeds, KeyboardPropertyTest, testing::Values(1u, 2u, 3u, 17u, 2024u, 31337u, 777u, 90001u));

}  // namespace

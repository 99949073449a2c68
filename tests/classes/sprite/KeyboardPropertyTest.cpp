// Random fingers over a keyboard at random pan and zoom, judged after every event by an
// oracle that knows only where the keys stand: each held key is under the finger that
// holds it, no key changes hands while held, every sound is a key a finger has just
// landed or slid on with no held key over it there, and the pressed list holds exactly
// the keys held, so it is empty once every finger has lifted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "Classes/Sprite/KeyTables.h"
#include "KeyboardFixture.h"
#include "stage/platform/LogCapture.h"

namespace {

using stage::Rect;
using stage::TouchPhase;
using stage::TouchPoint;
using stage::Vec2;

constexpr float kSmallestZoom = 0.1836969f;  // all 52 white keys across the screen
constexpr float kLargestZoom = 1.5920398f;   // six white keys across
constexpr int kFingers = 10;
constexpr int kEventsPerRun = 4000;
constexpr float kMargin = 5;  // the hit area's strips

// Where key `index` stands in the key node's space, from the key sheet's sizes alone.
Rect pictureOf(int index) {
    using namespace keysheet;
    if (index < kWhiteKeyCount) return {whiteLeft(index), 0, kWhiteWidth, kWhiteHeight};
    float centre = blackCentre(blackKeySlots[index - kWhiteKeyCount]);
    return {centre - kBlackWidth / 2, kBlackPosY, kBlackWidth, kBlackHeight};
}

Rect hitAreaOf(int index) {
    Rect picture = pictureOf(index);
    return {picture.origin.x + kMargin, picture.origin.y + kMargin, picture.size.width - kMargin, picture.size.height};
}

// A finger holding the key can be anywhere here: its picture, and the strip above the
// picture's top that the hit area adds.
bool isOnKey(int index, Vec2 p) { return pictureOf(index).containsPoint(p) || hitAreaOf(index).containsPoint(p); }

// Black keys lie over the white ones.
bool isBlack(int index) { return index >= kWhiteKeyCount; }

int keyOfSound(const std::string& name) {
    return int(std::find(keySoundNames, keySoundNames + kKeyCount, name) - keySoundNames);
}

// One event: fingers in the order the event lists them, or a new pan and zoom.
struct Event {
    TouchPhase phase = TouchPhase::Moved;
    std::vector<TouchPoint> points;
    std::optional<std::pair<float, float>> zoomAndPan;
};

Event touches(TouchPhase phase, std::vector<TouchPoint> points) { return {phase, std::move(points), {}}; }

class KeyboardPropertyTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        layer = addKeyboard();
    }

    // Dispatches the event and checks every rule against the keys' state before and after.
    void apply(const Event& event) {
        if (event.zoomAndPan) {
            layer->setKeyNodeScale(event.zoomAndPan->first);
            layer->setKeyNodePos(Vec2(event.zoomAndPan->second, 0));
            return;
        }
        std::map<int, int> before = holders();
        size_t soundsBefore = sound.getEffects().size();
        std::map<int, Vec2> at;  // key-node points of the fingers in this event
        for (const TouchPoint& point : event.points)
            at[point.id] = layer->getKeyNode()->convertToNodeSpace(point.location);
        dispatcher().dispatchTouches(event.phase, event.points);
        for (const auto& [id, p] : at) {
            if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved)
                fingers[id] = p;
            else
                fingers.erase(id);
        }
        std::map<int, int> after = holders();
        ASSERT_NO_FATAL_FAILURE(checkHolds(event, before, after));
        ASSERT_NO_FATAL_FAILURE(checkSounds(event, before, after, soundsBefore, at));
        ASSERT_NO_FATAL_FAILURE(checkPressedList(after));
    }

    // Key index to the id of the finger holding it, for every held key.
    std::map<int, int> holders() const {
        std::map<int, int> out;
        for (int i = 0; i < kKeyCount; ++i) {
            PianoKey* k = key(layer, i);
            EXPECT_EQ(k->isSelected(), k->getTouchesId() != -1) << "key " << i;
            if (k->isSelected()) out[i] = k->getTouchesId();
        }
        return out;
    }

    // Where the finger stands in the event's list; -1 when it is not in it.
    static int turnOf(const Event& event, int id) {
        for (size_t n = 0; n < event.points.size(); ++n)
            if (event.points[n].id == id) return int(n);
        return -1;
    }

    void checkHolds(const Event& event, const std::map<int, int>& before, const std::map<int, int>& after) const {
        for (const auto& [index, id] : after) {
            ASSERT_EQ(fingers.count(id), 1u) << "key " << index << " held by finger " << id << ", which is up";
            ASSERT_TRUE(isOnKey(index, fingers.at(id))) << "key " << index << " held away from finger " << id;
            auto earlier = before.find(index);
            if (earlier == before.end() || earlier->second == id) continue;
            // Only a finger handled earlier in the same event can have let go of it.
            int released = turnOf(event, earlier->second);
            ASSERT_TRUE(released != -1 && released < turnOf(event, id))
                << "key " << index << " taken from finger " << earlier->second << " by finger " << id;
        }
        if (event.phase != TouchPhase::Moved) return;
        // Anywhere on the picture keeps the key.
        for (const auto& [index, id] : before) {
            if (turnOf(event, id) != -1 && pictureOf(index).containsPoint(fingers.at(id))) {
                ASSERT_TRUE(after.count(index) && after.at(index) == id) << "key " << index << " let go on its picture";
            }
        }
    }

    // Whether key `index` was held when finger `id` had its turn in the event: within an
    // event a key changes hands only through the fingers handled in it.
    static bool heldAtTurnOf(int index, int id, const Event& event, const std::map<int, int>& before,
                             const std::map<int, int>& after) {
        auto handledEarlier = [&](int finger) {
            int turn = turnOf(event, finger);
            return turn != -1 && turn < turnOf(event, id);
        };
        auto is = after.find(index);
        if (is != after.end() && handledEarlier(is->second)) return true;
        auto was = before.find(index);
        return was != before.end() && !handledEarlier(was->second);
    }

    void checkSounds(const Event& event, const std::map<int, int>& before, const std::map<int, int>& after,
                     size_t soundsBefore, const std::map<int, Vec2>& at) const {
        const auto& effects = sound.getEffects();
        size_t pressed = std::count_if(after.begin(), after.end(), [&](const auto& held) {
            auto was = before.find(held.first);
            return was == before.end() || was->second != held.second;
        });
        ASSERT_EQ(effects.size() - soundsBefore, pressed) << "a press without its sound, or a sound without a press";
        for (size_t n = soundsBefore; n < effects.size(); ++n) {
            ASSERT_EQ(effects[n].volume, 1.0f);
            int index = keyOfSound(effects[n].name);
            ASSERT_TRUE(after.count(index)) << effects[n].name << " sounds, held by no finger";
            int id = after.at(index);
            ASSERT_TRUE(at.count(id) && (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved))
                << effects[n].name << " sounds for finger " << id << ", which did not land or slide";
            Vec2 p = at.at(id);
            ASSERT_TRUE(hitAreaOf(index).containsPoint(p)) << effects[n].name << " sounds outside its hit area";
            if (isBlack(index)) continue;  // nothing lies over a black key
            for (int over = kWhiteKeyCount; over < kKeyCount; ++over)
                ASSERT_FALSE(isOnKey(over, p) && heldAtTurnOf(over, id, event, before, after))
                    << effects[n].name << " sounds under held key " << over << " (finger " << id << ")";
        }
    }

    void checkPressedList(const std::map<int, int>& after) const {
        std::set<int> listed;
        for (const auto& entry : layer->getPressedKeys())
            ASSERT_TRUE(listed.insert(entry->getTag()).second) << "key " << entry->getTag() << " listed twice";
        std::set<int> held;
        for (const auto& [index, id] : after) held.insert(index);
        ASSERT_EQ(listed, held) << "the pressed list is not the keys held";
        if (fingers.empty()) {
            ASSERT_TRUE(listed.empty());
        }
    }

    PianoKeyLayer* layer = nullptr;
    // Fingers down, at the key-node point of their last event: a pan moves the keys under
    // a resting finger without an event, and the keyboard only learns of it when it moves.
    std::map<int, Vec2> fingers;
};

// --- the two sequences found playing the real program -----------------------------------

// The single screen at its smallest zoom: C4 is white key 23 (w_24), C♯4 the black key
// on its right edge (b_17); E4 and F4 white keys 25 and 26.
const Event kSmallest{TouchPhase::Moved, {}, std::make_pair(kSmallestZoom, 0.0f)};

TEST_F(KeyboardPropertyTest, ASecondFingerOnAHeldBlackKeySoundsNothing) {
    for (const Event& event :
         {kSmallest, touches(TouchPhase::Began, {{1, {588, 400}}}), touches(TouchPhase::Began, {{2, {588, 400}}}),
          touches(TouchPhase::Moved, {{2, {589, 400}}})}) {
        ASSERT_NO_FATAL_FAILURE(apply(event));
    }
    EXPECT_EQ(sound.getEffectNames(), std::vector<std::string>{"b_17.mp3"});
}

TEST_F(KeyboardPropertyTest, ARestingFingerKeepsItsBlackKeyWhileAnotherGlides) {
    for (const Event& event :
         {kSmallest, touches(TouchPhase::Began, {{1, {588, 400}}}), touches(TouchPhase::Began, {{2, {628, 100}}}),
          touches(TouchPhase::Moved, {{2, {652, 100}}}), touches(TouchPhase::Moved, {{1, {589, 400}}}),
          touches(TouchPhase::Moved, {{1, {587, 400}}, {2, {653, 100}}})}) {
        ASSERT_NO_FATAL_FAILURE(apply(event));
    }
    EXPECT_EQ(sound.getEffectNames(), (std::vector<std::string>{"b_17.mp3", "w_26.mp3", "w_27.mp3"}));
    EXPECT_EQ(key(layer, 68)->getTouchesId(), 1);
}

// --- random runs ------------------------------------------------------------------------

class KeyboardRandomRun : public KeyboardPropertyTest, public testing::WithParamInterface<unsigned> {
protected:
    Event placeKeyboard() {
        float zoom = std::uniform_real_distribution<float>(kSmallestZoom, kLargestZoom)(random);
        float slack = std::max(0.0f, kWhiteKeyCount * keysheet::kWhiteWidth * zoom - 1280);
        return {TouchPhase::Moved, {}, std::make_pair(zoom, -std::uniform_real_distribution<float>(0, slack)(random))};
    }

    Vec2 anywhere() {
        return {std::uniform_real_distribution<float>(-20, 1300)(random),
                std::uniform_real_distribution<float>(-20, 740)(random)};
    }

    // Mostly a wobble on the spot or a glide over a key or two; sometimes a jump.
    Vec2 nudge(Vec2 from) {
        int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind == 0) return anywhere();
        float reach = kind < 6 ? 8.0f : 90.0f;
        std::uniform_real_distribution<float> step(-reach, reach);
        return {from.x + step(random), from.y + step(random) * 0.3f};
    }

    Event next() {
        int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < 12 && int(screen.size()) < kFingers) return land();
        if (roll < 22 && !screen.empty()) return lift(roll < 19 ? TouchPhase::Ended : TouchPhase::Cancelled);
        if (roll < 23 || screen.empty()) return placeKeyboard();
        return slide();
    }

    // One to three fingers in one event, on the lowest free ids like a phone's pointers,
    // often right where another finger is.
    Event land() {
        Event event{TouchPhase::Began, {}, {}};
        int count = std::uniform_int_distribution<int>(1, 3)(random);
        for (int id = 0; id < kFingers && int(event.points.size()) < count; ++id) {
            if (screen.count(id)) continue;
            bool onAnother = !screen.empty() && std::uniform_int_distribution<int>(0, 2)(random) == 0;
            screen[id] = onAnother ? nudge(pick()->second) : anywhere();
            event.points.push_back({id, screen[id]});
        }
        return event;
    }

    Event lift(TouchPhase phase) {
        auto finger = pick();
        Event event{phase, {{finger->first, nudge(finger->second)}}, {}};
        screen.erase(finger);
        return event;
    }

    // Mostly every finger down in one event, as phones report moves, in a shuffled order;
    // sometimes one alone.
    Event slide() {
        Event event{TouchPhase::Moved, {}, {}};
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            auto finger = pick();
            finger->second = nudge(finger->second);
            event.points.push_back({finger->first, finger->second});
            return event;
        }
        for (auto& [id, location] : screen) {
            if (std::uniform_int_distribution<int>(0, 2)(random) > 0) location = nudge(location);
            event.points.push_back({id, location});
        }
        std::shuffle(event.points.begin(), event.points.end(), random);
        return event;
    }

    std::map<int, Vec2>::iterator pick() {
        return std::next(screen.begin(), std::uniform_int_distribution<size_t>(0, screen.size() - 1)(random));
    }

    std::mt19937 random{GetParam()};
    std::map<int, Vec2> screen;  // the fingers down, at their screen points
};

TEST_P(KeyboardRandomRun, EveryEventKeepsTheRules) {
    stage::LogCapture quiet(true);
    ASSERT_NO_FATAL_FAILURE(apply(placeKeyboard()));
    for (int n = 0; n < kEventsPerRun; ++n) {
        ASSERT_NO_FATAL_FAILURE(apply(next())) << "after event " << n;
        if (n % 256 == 0) quiet.clear();
    }
    while (!screen.empty()) ASSERT_NO_FATAL_FAILURE(apply(lift(TouchPhase::Ended)));
    EXPECT_TRUE(holders().empty());
    EXPECT_GT(sound.getEffects().size(), 100u) << "the fingers hardly played: the run proves little";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyboardRandomRun, testing::Values(1u, 2u, 3u, 17u, 2024u, 31337u, 777u, 90001u));

}  // namespace

// Random fingers over a keyboard at random pan and zoom, with presses from outside (the
// computer keyboard, MIDI notes) among them, judged after every event by an oracle that
// knows only where the keys stand: each held key is under the finger that holds it; a key
// changes hands only to a finger resting on it as its holder lets go, and then silently,
// and when a finger lifts such a finger takes it; every sound is a key whose hit area the
// finger's way since its last report crossed, a white key only off every black key's
// picture; a key is reported pressed once however many sources hold it, and released
// when the last lets go; and the pressed list holds exactly the keys fingers hold, so it
// is empty once every finger has lifted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "Classes/Sprite/KeyPressListener.h"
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

// Black keys lie over the white ones.
bool isBlack(int index) { return index >= kWhiteKeyCount; }

Rect hitAreaOf(int index) {
    Rect picture = pictureOf(index);
    if (isBlack(index)) return {picture.origin.x, picture.origin.y, picture.size.width, picture.size.height + kMargin};
    return {picture.origin.x + kMargin, picture.origin.y + kMargin, picture.size.width - kMargin, picture.size.height};
}

// A finger holding the key can be anywhere here: its picture, and the strip above the
// picture's top that the hit area adds.
bool isOnKey(int index, Vec2 p) { return pictureOf(index).containsPoint(p) || hitAreaOf(index).containsPoint(p); }

// The key a finger at `p` is on, black keys over white ones; -1 for none.
int topKeyAt(Vec2 p) {
    for (int index = kKeyCount - 1; index >= 0; --index)
        if (isOnKey(index, p)) return index;
    return -1;
}

// Where the way from `from` to `to` (0..1) lies in `area`; empty when it misses.
std::optional<std::pair<float, float>> stretchIn(const Rect& area, Vec2 from, Vec2 to) {
    float enter = 0, leave = 1;
    const float way[2] = {to.x - from.x, to.y - from.y}, start[2] = {from.x, from.y};
    const float low[2] = {area.getMinX(), area.getMinY()}, high[2] = {area.getMaxX(), area.getMaxY()};
    for (int axis = 0; axis < 2; ++axis) {
        if (way[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float a = (low[axis] - start[axis]) / way[axis], b = (high[axis] - start[axis]) / way[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    if (enter > leave) return std::nullopt;
    return std::make_pair(enter, leave);
}

// Whether a finger that went from `from` to `to` could have pressed key `index` on the
// way: it crossed the key's hit area, and a white key's off every black key's picture.
bool couldPress(int index, Vec2 from, Vec2 to) {
    auto stretch = stretchIn(hitAreaOf(index), from, to);
    if (!stretch || isBlack(index)) return stretch.has_value();
    if (from == to) return topKeyAt(from) == index;
    std::vector<std::pair<float, float>> covered;
    for (int over = kWhiteKeyCount; over < kKeyCount; ++over)
        if (auto cover = stretchIn(hitAreaOf(over), from, to)) covered.push_back(*cover);
    std::sort(covered.begin(), covered.end());
    float reached = stretch->first;
    for (const auto& [a, b] : covered) {
        if (a > reached) break;
        reached = std::max(reached, b);
    }
    return reached < stretch->second;
}

int keyOfSound(const std::string& name) {
    return int(std::find(keySoundNames, keySoundNames + kKeyCount, name) - keySoundNames);
}

// A press or release of one key from outside.
struct Outside {
    bool press;
    int keyIndex;
    KeyPress::Source source;
};

// One event: fingers in the order the event lists them, a new pan and zoom, or a press
// from outside.
struct Event {
    TouchPhase phase = TouchPhase::Moved;
    std::vector<TouchPoint> points;
    std::optional<std::pair<float, float>> zoomAndPan;
    std::optional<Outside> outside;
};

Event touches(TouchPhase phase, std::vector<TouchPoint> points) { return {phase, std::move(points), {}, {}}; }
Event outside(bool press, int keyIndex, KeyPress::Source source = KeyPress::Source::computerKey) {
    return {TouchPhase::Moved, {}, {}, Outside{press, keyIndex, source}};
}

// Presses less releases reported, per key: 1 while it is down, 0 while up.
class NotesHeard : public KeyPressListener {
public:
    NotesHeard() { KeyPressListener::set(this); }
    ~NotesHeard() override { KeyPressListener::set(nullptr); }
    void keyPressed(const KeyPress& press) override { ++on[size_t(press.keyIndex)]; }
    void keyReleased(int keyIndex, int) override { --on[size_t(keyIndex)]; }
    std::array<int, kKeyCount> on{};
};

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
        SCOPED_TRACE(describe(event));
        std::map<int, int> before = holders();
        std::array<bool, kKeyCount> downBefore{};
        for (int i = 0; i < kKeyCount; ++i) downBefore[size_t(i)] = key(layer, i)->isSelected();
        size_t soundsBefore = sound.getEffects().size();
        std::map<int, Vec2> at;  // key-node points of the fingers in this event
        for (const TouchPoint& point : event.points)
            at[point.id] = layer->getKeyNode()->convertToNodeSpace(point.location);
        const std::map<int, Vec2> from = fingers;
        if (event.outside)
            pressFromOutside(*event.outside);
        else
            dispatcher().dispatchTouches(event.phase, event.points);
        for (const auto& [id, p] : at) {
            if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved)
                fingers[id] = p;
            else
                fingers.erase(id);
        }
        std::map<int, int> after = holders();
        ASSERT_NO_FATAL_FAILURE(checkHolds(event, before, after, soundsBefore, from));
        ASSERT_NO_FATAL_FAILURE(checkLifts(event, before, after));
        if (event.outside) {
            ASSERT_NO_FATAL_FAILURE(checkOutsideSound(*event.outside, downBefore, soundsBefore));
        } else {
            ASSERT_NO_FATAL_FAILURE(checkSounds(event, before, after, soundsBefore, from));
        }
        ASSERT_NO_FATAL_FAILURE(checkPressedList(after));
        for (int i = 0; i < kKeyCount; ++i)
            ASSERT_EQ(notes.on[size_t(i)], key(layer, i)->isSelected() ? 1 : 0) << "key " << i << "'s note";
    }

    std::string describe(const Event& event) const {
        std::ostringstream out;
        if (event.outside) out << (event.outside->press ? "press " : "release ") << event.outside->keyIndex;
        out << "phase " << int(event.phase);
        for (const TouchPoint& point : event.points) {
            Vec2 to = layer->getKeyNode()->convertToNodeSpace(point.location);
            auto last = fingers.find(point.id);
            out << " | finger " << point.id;
            if (last != fingers.end()) out << " from " << last->second.x << "," << last->second.y;
            out << " to " << to.x << "," << to.y;
        }
        for (const auto& [id, p] : fingers) out << " | resting " << id << " at " << p.x << "," << p.y;
        return out.str();
    }

    void pressFromOutside(const Outside& press) {
        int& holds = outsideHolds[press.keyIndex];
        if (press.press) {
            layer->pressKey({press.keyIndex, 1.0f, 100, 0, press.source});
            ++holds;
        } else if (layer->releaseKey(press.keyIndex, press.source)) {
            --holds;
        }
    }

    // Key index to the id of the finger holding it, for every held key.
    std::map<int, int> holders() const {
        std::map<int, int> out;
        for (int i = 0; i < kKeyCount; ++i) {
            PianoKey* k = key(layer, i);
            auto holds = outsideHolds.find(i);
            EXPECT_EQ(k->isSelected(), k->getTouchesId() != -1 || (holds != outsideHolds.end() && holds->second > 0))
                << "key " << i;
            if (k->getTouchesId() != -1) out[i] = k->getTouchesId();
        }
        return out;
    }

    // Where the finger stands in the event's list; -1 when it is not in it.
    static int turnOf(const Event& event, int id) {
        for (size_t n = 0; n < event.points.size(); ++n)
            if (event.points[n].id == id) return int(n);
        return -1;
    }

    // How many times key `index` sounded in this event.
    size_t soundsOf(int index, size_t soundsBefore) const {
        const auto& effects = sound.getEffects();
        return size_t(std::count_if(effects.begin() + long(soundsBefore), effects.end(),
                                    [&](const auto& effect) { return keyOfSound(effect.name) == index; }));
    }

    // Finger `id` is on key `index` now or was at its last point.
    bool restsOn(int id, int index, const std::map<int, Vec2>& from) const {
        auto last = from.find(id);
        return topKeyAt(fingers.at(id)) == index || (last != from.end() && topKeyAt(last->second) == index);
    }

    static bool holdsOnly(const std::map<int, int>& held, int id, int index) {
        return std::all_of(held.begin(), held.end(), [&](const auto& h) { return h.second != id || h.first == index; });
    }

    void checkHolds(const Event& event, const std::map<int, int>& before, const std::map<int, int>& after,
                    size_t soundsBefore, const std::map<int, Vec2>& from) const {
        for (const auto& [index, id] : after) {
            ASSERT_EQ(fingers.count(id), 1u) << "key " << index << " held by finger " << id << ", which is up";
            ASSERT_TRUE(isOnKey(index, fingers.at(id))) << "key " << index << " held away from finger " << id;
            auto earlier = before.find(index);
            if (earlier != before.end() && earlier->second == id) continue;
            if (soundsOf(index, soundsBefore) > 0) {
                // Pressed anew: only after a finger handled earlier in the same event let go.
                if (earlier == before.end()) continue;
                int released = turnOf(event, earlier->second);
                ASSERT_TRUE(released != -1 && released < turnOf(event, id))
                    << "key " << index << " taken from finger " << earlier->second << " by finger " << id;
                continue;
            }
            // Handed over: to a finger resting on it, holding nothing else, as its holder let
            // go; one that moves later in the event may then have kept it as it slid on.
            ASSERT_TRUE(restsOn(id, index, from)) << "key " << index << " passed to finger " << id << " off it";
            ASSERT_TRUE(holdsOnly(after, id, index)) << "finger " << id << " took key " << index << " as a second";
            bool holderLetGo =
                earlier != before.end() ? turnOf(event, earlier->second) != -1 : event.outside && !event.outside->press;
            ASSERT_TRUE(holderLetGo) << "key " << index << " passed to finger " << id << " while its holder stayed";
        }
        if (event.phase != TouchPhase::Moved || event.outside) return;
        // Anywhere on the picture keeps the key.
        for (const auto& [index, id] : before) {
            if (turnOf(event, id) != -1 && pictureOf(index).containsPoint(fingers.at(id))) {
                ASSERT_TRUE(after.count(index) && after.at(index) == id) << "key " << index << " let go on its picture";
            }
        }
    }

    // A key the lifted finger held, and nothing else holds, goes to a finger resting on it
    // that held nothing, if there is one, or else up.
    void checkLifts(const Event& event, const std::map<int, int>& before, const std::map<int, int>& after) const {
        if (event.outside || (event.phase != TouchPhase::Ended && event.phase != TouchPhase::Cancelled)) return;
        for (const auto& [index, id] : before) {
            auto holds = outsideHolds.find(index);
            if (turnOf(event, id) == -1 || (holds != outsideHolds.end() && holds->second > 0)) continue;
            std::set<int> resting;
            for (const auto& [finger, p] : fingers)
                if (topKeyAt(p) == index && holdsOnly(before, finger, -1)) resting.insert(finger);
            auto now = after.find(index);
            if (resting.empty()) {
                ASSERT_EQ(now, after.end()) << "key " << index << " still held by finger " << now->second;
            } else {
                ASSERT_TRUE(now != after.end() && resting.count(now->second))
                    << "key " << index << " not passed to a finger resting on it";
            }
        }
    }

    void checkOutsideSound(const Outside& press, const std::array<bool, kKeyCount>& downBefore,
                           size_t soundsBefore) const {
        const auto& effects = sound.getEffects();
        size_t expected = press.press && !downBefore[size_t(press.keyIndex)] ? 1 : 0;
        ASSERT_EQ(effects.size() - soundsBefore, expected) << "key " << press.keyIndex << " from outside";
        if (expected) {
            ASSERT_EQ(keyOfSound(effects.back().name), press.keyIndex);
        }
    }

    // Every sound is a key some finger of the event crossed on its way from its last
    // point, once a finger at most; every key a finger newly holds sounded, or was handed to it.
    void checkSounds(const Event& event, const std::map<int, int>& before, const std::map<int, int>& after,
                     size_t soundsBefore, const std::map<int, Vec2>& from) const {
        const auto& effects = sound.getEffects();
        std::map<int, int> sounded;
        for (size_t n = soundsBefore; n < effects.size(); ++n) {
            ASSERT_EQ(effects[n].volume, 1.0f);
            int index = keyOfSound(effects[n].name);
            ASSERT_TRUE(event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved)
                << effects[n].name << " sounds as a finger lifts";
            long crossing = std::count_if(event.points.begin(), event.points.end(), [&](const TouchPoint& point) {
                Vec2 to = fingers.at(point.id);
                auto last = from.find(point.id);
                return couldPress(index, event.phase == TouchPhase::Began || last == from.end() ? to : last->second,
                                  to);
            });
            ASSERT_GT(crossing, 0) << effects[n].name << " sounds off every finger's way";
            ASSERT_LE(++sounded[index], crossing) << effects[n].name << " sounds twice for one finger";
        }
        for (const auto& [index, id] : after) {
            auto was = before.find(index);
            if (was != before.end() && was->second == id) continue;
            ASSERT_TRUE(sounded.count(index) || restsOn(id, index, from))
                << "key " << index << " held by finger " << id << " without its sound";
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

    NotesHeard notes;  // before the keyboard, which takes the listener when made
    PianoKeyLayer* layer = nullptr;
    std::map<int, int> outsideHolds;  // per key, the presses from outside holding it
    // Fingers down, at the key-node point of their last event: a pan moves the keys under
    // a resting finger without an event, and the keyboard only learns of it when it moves.
    std::map<int, Vec2> fingers;
};

// --- the two sequences found playing the real program -----------------------------------

// The single screen at its smallest zoom: C4 is white key 23 (w_24), C♯4 the black key
// on its right edge (b_17); E4 and F4 white keys 25 and 26.
const Event kSmallest{TouchPhase::Moved, {}, std::make_pair(kSmallestZoom, 0.0f), {}};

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

// At the largest zoom with C♯4 (b_17) in the middle of the screen: its left and front
// strips, where the white key's hit area would leave a margin, are C♯4's own.
TEST_F(KeyboardPropertyTest, TheEdgesOfABlackKeyPlayIt) {
    const Event largest{TouchPhase::Moved, {}, std::make_pair(kLargestZoom, 640 - 3216 * kLargestZoom), {}};
    for (const Event& event :
         {largest, touches(TouchPhase::Began, {{1, {578, 400}}}), touches(TouchPhase::Ended, {{1, {578, 400}}}),
          touches(TouchPhase::Began, {{1, {640, 192}}}), touches(TouchPhase::Ended, {{1, {640, 192}}})}) {
        ASSERT_NO_FATAL_FAILURE(apply(event));
    }
    EXPECT_EQ(sound.getEffectNames(), (std::vector<std::string>{"b_17.mp3", "b_17.mp3"}));
}

// Two fingers on C4 (w_24): as the first lifts the second holds it, silently, and a
// one-point wobble does not strike it again.
TEST_F(KeyboardPropertyTest, AKeyPassesToTheFingerStillOnIt) {
    for (const Event& event :
         {kSmallest, touches(TouchPhase::Began, {{1, {575, 100}}}), touches(TouchPhase::Began, {{2, {576, 100}}}),
          touches(TouchPhase::Ended, {{1, {575, 100}}}), touches(TouchPhase::Moved, {{2, {577, 100}}})}) {
        ASSERT_NO_FATAL_FAILURE(apply(event));
    }
    EXPECT_EQ(sound.getEffectNames(), std::vector<std::string>{"w_24.mp3"});
    EXPECT_EQ(key(layer, 23)->getTouchesId(), 2);
}

// A finger, a computer key and a MIDI note on C4: one sound, one note on, and the note off
// only as the last lets go.
TEST_F(KeyboardPropertyTest, OneNoteHowEverManySourcesHoldTheKey) {
    ASSERT_NO_FATAL_FAILURE(apply(kSmallest));
    for (const Event& event : {touches(TouchPhase::Began, {{1, {575, 100}}}), outside(true, 23),
                               outside(true, 23, KeyPress::Source::midiNote), outside(true, 23),
                               touches(TouchPhase::Ended, {{1, {575, 100}}}), outside(false, 23),
                               outside(false, 23, KeyPress::Source::midiNote)}) {
        ASSERT_NO_FATAL_FAILURE(apply(event));
        EXPECT_TRUE(key(layer, 23)->isSelected());
    }
    ASSERT_NO_FATAL_FAILURE(apply(outside(false, 23)));
    EXPECT_FALSE(key(layer, 23)->isSelected());
    EXPECT_EQ(sound.getEffectNames(), std::vector<std::string>{"w_24.mp3"});
}

// --- random runs ------------------------------------------------------------------------

class KeyboardRandomRun : public KeyboardPropertyTest, public testing::WithParamInterface<unsigned> {
protected:
    Event placeKeyboard() {
        float zoom = std::uniform_real_distribution<float>(kSmallestZoom, kLargestZoom)(random);
        float slack = std::max(0.0f, kWhiteKeyCount * keysheet::kWhiteWidth * zoom - 1280);
        return {
            TouchPhase::Moved, {}, std::make_pair(zoom, -std::uniform_real_distribution<float>(0, slack)(random)), {}};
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
        if (roll < 29) return fromOutside(roll < 26);
        return slide();
    }

    // Mostly the key under a finger, where sources meet.
    Event fromOutside(bool press) {
        auto source = std::uniform_int_distribution<int>(0, 1)(random) ? KeyPress::Source::computerKey
                                                                       : KeyPress::Source::midiNote;
        std::vector<int> held;
        for (const auto& [index, holds] : outsideHolds)
            if (holds > 0) held.push_back(index);
        if (!press && !held.empty())
            return outside(false, held[std::uniform_int_distribution<size_t>(0, held.size() - 1)(random)], source);
        int index = topKeyAt(fingers.empty() ? Vec2(-1, -1) : std::next(fingers.begin(), 0)->second);
        if (index == -1 || std::uniform_int_distribution<int>(0, 2)(random) == 0)
            index = std::uniform_int_distribution<int>(0, kKeyCount - 1)(random);
        return outside(press, index, source);
    }

    // One to three fingers in one event, on the lowest free ids like a phone's pointers,
    // often right where another finger is.
    Event land() {
        Event event{TouchPhase::Began, {}, {}, {}};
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
        Event event{phase, {{finger->first, nudge(finger->second)}}, {}, {}};
        screen.erase(finger);
        return event;
    }

    // Mostly every finger down in one event, as phones report moves, in a shuffled order;
    // sometimes one alone.
    Event slide() {
        Event event{TouchPhase::Moved, {}, {}, {}};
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
        return std::next(screen.begin(), std::uniform_int_distribution<long>(0, long(screen.size()) - 1)(random));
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
    for (const auto& [index, holds] : std::map<int, int>(outsideHolds))
        for (int n = 0; n < holds; ++n) {
            ASSERT_NO_FATAL_FAILURE(apply(outside(false, index, KeyPress::Source::computerKey)));
            ASSERT_NO_FATAL_FAILURE(apply(outside(false, index, KeyPress::Source::midiNote)));
        }
    EXPECT_TRUE(holders().empty());
    for (int i = 0; i < kKeyCount; ++i) EXPECT_FALSE(key(layer, i)->isSelected()) << i;
    EXPECT_GT(sound.getEffects().size(), 100u) << "the fingers hardly played: the run proves little";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyboardRandomRun, testing::Values(1u, 2u, 3u, 17u, 2024u, 31337u, 777u, 90001u));

}  // namespace

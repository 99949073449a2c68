#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/ComputerKeyboard.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyNotes.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "KeyboardFixture.h"
#include "stage/input/KeyCode.h"

namespace {

// What a listener heard, "+index" for a press and "-index" for a release.
class HeardKeys : public KeyPressListener {
public:
    HeardKeys() { KeyPressListener::set(this); }
    ~HeardKeys() override { KeyPressListener::set(nullptr); }
    void keyPressed(const KeyPress& press) override {
        heard.push_back("+" + std::to_string(press.keyIndex));
        gains.push_back(press.gain);
        presses.push_back(press);
    }
    void keyReleased(int keyIndex, int channel) override {
        heard.push_back("-" + std::to_string(keyIndex));
        releaseChannels.push_back(channel);
    }
    std::vector<std::string> heard;
    std::vector<float> gains;
    std::vector<KeyPress> presses;
    std::vector<int> releaseChannels;
};

using Heard = std::vector<std::string>;
using stage::KeyCode::letter;

// C4 is MIDI note 60 and white key 23; C#4 (61) black key 52 + 16.
constexpr int kC4 = 23;
constexpr int kCSharp4 = kWhiteKeyCount + 16;

class KeyboardNotesTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        // As on the double and duel screens: notes play one of the two keyboards.
        screen = stage::Node::create();
        scene->addChild(screen);
        played = addKeyboardTo();
        played->listenForNotes();
        other = addKeyboardTo();
        other->setPosition(0, 1000);  // above, out of the fingers' way
    }
    PianoKeyLayer* addKeyboardTo() {
        PianoKeyLayer* layer = PianoKeyLayer::create();
        keysheet::configure(layer);
        layer->addPianoKey();
        screen->addChild(layer);
        return layer;
    }
    static void noteOn(int note, int velocity, int channel = 0) { dispatcher().dispatchNote(note, velocity, channel); }
    static void noteOff(int note, int channel = 0) { dispatcher().dispatchNote(note, 0, channel); }
    static void control(int controller, int value) { dispatcher().dispatchControl(controller, value); }
    void TearDown() override {
        Damper::getInstance()->setSustain(Damper::SustainSource::Midi, false);
        ProgramSettings::getInstance()->setFilePath("");
        KeyboardFixture::TearDown();
    }
    static std::vector<int> held(PianoKeyLayer* layer) {
        std::vector<int> out;
        for (int i = 0; i < kKeyCount; ++i)
            if (key(layer, i)->isSelected()) out.push_back(i);
        return out;
    }

    stage::Node* screen = nullptr;
    PianoKeyLayer* played = nullptr;
    PianoKeyLayer* other = nullptr;
    HeardKeys listener;
};

TEST_F(KeyboardNotesTest, ANotePressesAndReleasesItsKeyOnTheKeyboardThatListens) {
    noteOn(60, 127);
    noteOn(61, 64);
    EXPECT_EQ(held(played), (std::vector<int>{kC4, kCSharp4}));
    EXPECT_TRUE(held(other).empty());
    EXPECT_EQ(sound.getEffectNames(), (std::vector<std::string>{"w_24.mp3", "b_17.mp3"}));
    // The fixture set the effect volume to 0.25, so 1 here shows that the press set it.
    EXPECT_EQ(sound.getEffects()[0].volume, 1.0f);

    noteOff(60);
    EXPECT_EQ(held(played), (std::vector<int>{kCSharp4}));
    noteOff(60);  // already up
    EXPECT_EQ(listener.heard, (Heard{"+23", "+68", "-23"}));
    // A release plays nothing; the sample rings on.
    EXPECT_EQ(sound.getEffects().size(), 2u);
}

TEST_F(KeyboardNotesTest, NotesBeyondTheKeyboardDoNothing) {
    // The inner four are MIDI notes just past the piano or at the ends of MIDI's range; -1 and 128
    // lie outside MIDI altogether.
    for (int note : {0, 20, 109, 127, -1, 128}) {
        noteOn(note, 100);
        noteOff(note);
    }
    EXPECT_TRUE(sound.getEffects().empty());
    noteOn(21, 100);   // A0
    noteOn(108, 100);  // C8
    EXPECT_EQ(held(played), (std::vector<int>{0, kWhiteKeyCount - 1}));
    EXPECT_EQ(sound.getEffects().size(), 2u);
}

TEST_F(KeyboardNotesTest, AKeyAFingerHoldsStaysTheFingersAndANoteHoldsItsKeyAgainstFingers) {
    // The middle of the key, 134 * 23 + 67 = 3149, and below the black keys, which start at y 190.
    const stage::Vec2 onC4 = {keysheet::kWhiteWidth * kC4 + keysheet::kWhiteWidth / 2, 100};
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, onC4}});
    noteOn(60, 100);
    noteOff(60);
    // The note neither took the key over nor lifted it: the finger's id is still there.
    EXPECT_EQ(key(played, kC4)->getTouchesId(), 1);
    dispatcher().dispatchTouches(stage::TouchPhase::Ended, {{1, onC4}});

    noteOn(60, 100);
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{2, onC4}});
    dispatcher().dispatchTouches(stage::TouchPhase::Ended, {{2, onC4}});
    EXPECT_EQ(held(played), (std::vector<int>{kC4}));
    // The first pair is the finger's and the last press the note's; the attempts on a key already
    // held left no trace.
    EXPECT_EQ(listener.heard, (Heard{"+23", "-23", "+23"}));
}

// As on the double and duel screens: the second keyboard sends on channel 2 and takes its
// notes; every other channel plays the first, which sends on channel 1. Each press carries
// its note's velocity and where it came from.
TEST_F(KeyboardNotesTest, EachKeyboardSendsAndTakesItsOwnChannel) {
    other->setChannel(1);
    other->listenForNotes(1u << 1);
    played->leaveChannels(1u << 1);
    noteOn(60, 64, 1);
    noteOn(60, 90, 0);
    noteOn(62, 30, 5);
    EXPECT_EQ(held(other), (std::vector<int>{kC4}));
    EXPECT_EQ(held(played), (std::vector<int>{kC4, kC4 + 1}));
    noteOff(60, 1);
    EXPECT_TRUE(held(other).empty());
    EXPECT_EQ(held(played), (std::vector<int>{kC4, kC4 + 1}));
    ASSERT_EQ(listener.presses.size(), 3u);
    const int channels[] = {1, 0, 0}, velocities[] = {64, 90, 30};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(listener.presses[n].channel, channels[n]) << n;
        EXPECT_EQ(listener.presses[n].velocity, velocities[n]) << n;
        EXPECT_EQ(listener.presses[n].source, KeyPress::Source::midiNote) << n;
    }
    EXPECT_EQ(listener.releaseChannels, std::vector<int>{1});
}

// Sources meet on one key: it sounds and is heard once, and is let go when the last of
// them lets go, also two computer keys on one note across an octave move.
TEST_F(KeyboardNotesTest, AKeySoundsOnceHoweverManySourcesHoldIt) {
    played->addChild(ComputerKeyboard::create(played));
    const stage::Vec2 onC4 = {keysheet::kWhiteWidth * kC4 + keysheet::kWhiteWidth / 2, 100};
    dispatcher().dispatchKey(letter('Q'), true);  // C4
    dispatcher().dispatchKey(stage::KeyCode::PageDown, true);
    dispatcher().dispatchKey(letter('I'), true);  // C4 again, an octave down
    noteOn(60, 100);
    dispatcher().dispatchKey(letter('Q'), false);
    noteOff(60);
    EXPECT_EQ(held(played), std::vector<int>{kC4});
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, onC4}});
    dispatcher().dispatchKey(letter('I'), false);
    EXPECT_EQ(key(played, kC4)->getTouchesId(), 1) << "passed to the finger resting on it";
    EXPECT_EQ(listener.heard, Heard{"+23"});
    dispatcher().dispatchTouches(stage::TouchPhase::Ended, {{1, onC4}});
    EXPECT_EQ(listener.heard, (Heard{"+23", "-23"}));
    EXPECT_EQ(sound.getEffects().size(), 1u);
    EXPECT_EQ(listener.presses[0].source, KeyPress::Source::computerKey);
}

// Without touch velocity a computer key goes out at the keyboard's level, full being 100.
TEST_F(KeyboardNotesTest, AComputerKeyCarriesTheKeyboardsLevelAsVelocity) {
    ProgramSettings::getInstance()->setFilePath("");
    played->addChild(ComputerKeyboard::create(played));
    for (int step = 0; step < 3; ++step) dispatcher().keyClick(stage::KeyCode::ArrowDown);
    dispatcher().keyClick(letter('Q'));
    ASSERT_EQ(listener.presses.size(), 1u);
    EXPECT_EQ(listener.presses[0].velocity, 70);
    EXPECT_LT(listener.presses[0].gain, 1.0f);
}

TEST_F(KeyboardNotesTest, LeavingTheScreenLetsGoOfEveryKeyStillHeld) {
    noteOn(60, 100);
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, {keysheet::kWhiteWidth * 2.5f, 100}}});
    screen->removeFromParent();
    EXPECT_TRUE(held(played).empty());
    // Pins the order of letting go: the note's key 23 comes before the finger's key 2.
    EXPECT_EQ(listener.heard, (Heard{"+23", "+2", "-23", "-2"}));
}

// With the damper on, a released key's felt brings it down slowly in the bass and faster
// upwards, smoothly key by key; from G6 up there is no felt and a release stops nothing.
TEST_F(KeyboardNotesTest, TheDampersQuickenUpwardsAndEndBelowG6) {
    ProgramSettings::getInstance()->setFilePath("");
    ProgramSettings::getInstance()->setDamper(true);
    EXPECT_NEAR(Damper::getFadeSeconds(0) / 1.5f, 0.45f, 1e-6) << "A0 40 dB down";
    for (int note = 22; note <= Damper::kHighestDampedNote; ++note) {
        const float ratio =
            Damper::getFadeSeconds(KeyNotes::keyOfNote(note)) / Damper::getFadeSeconds(KeyNotes::keyOfNote(note - 1));
        EXPECT_GT(ratio, 0.95f) << note;
        EXPECT_LT(ratio, 1.0f) << note;
    }
    for (int note : {21, 60, 90, 91, 108}) {
        SCOPED_TRACE(note);
        const size_t before = sound.getStops().size();
        noteOn(note, 100);
        noteOff(note);
        EXPECT_EQ(sound.getStops().size(), before + (note <= 90 ? 1 : 0));
    }
}

// With the damper on, a pedal part-way down (half pedal) slows the felts as much as it is
// down: a note released meanwhile falls 1 / (1 - depth) times slower, following the pedal
// as it moves, held where it is with the pedal down, and damped as usual once it is up.
TEST_F(KeyboardNotesTest, APedalPartWayDownSlowsTheDampersSmoothly) {
    ProgramSettings::getInstance()->setFilePath("");
    ProgramSettings::getInstance()->setDamper(true);
    const float usual = Damper::getFadeSeconds(kC4);
    control(64, 32);
    noteOn(60, 100);
    noteOff(60);
    for (int value : {32, 64, 96, 127, 100, 0}) {
        SCOPED_TRACE(value);
        control(64, value);
        const float expected = value == 127 ? std::numeric_limits<float>::infinity() : usual / (1 - float(value) / 127);
        ASSERT_FALSE(sound.getStops().empty());
        EXPECT_FLOAT_EQ(sound.getStops().back().fadeSeconds, expected);
        EXPECT_EQ(sound.getStops().back().voice, 1);
    }
    const size_t stops = sound.getStops().size();
    EXPECT_EQ(stops, 6u) << "one at the release, one for each move but the repeated 32";
    control(64, 64);
    EXPECT_EQ(sound.getStops().size(), stops) << "up, the note was damped and is forgotten";
}

// With the damper on: the pedal (controller 64) keeps released notes ringing until it is
// let go; all notes off (123) lets go of every key notes hold, not those fingers hold.
TEST_F(KeyboardNotesTest, TheSustainPedalAndAllNotesOffFollowTheDamper) {
    ProgramSettings::getInstance()->setFilePath("");
    // With the damper off a release stops nothing, and the empty list below would prove nothing
    // about the pedal.
    ProgramSettings::getInstance()->setDamper(true);
    control(64, 127);
    EXPECT_TRUE(Damper::getInstance()->isSustainHeld());
    noteOn(60, 100);
    noteOff(60);
    EXPECT_TRUE(sound.getStops().empty());
    // 63 is the highest value that counts as pedal up, and letting go stops the one sound that was
    // waiting.
    control(64, 63);
    EXPECT_FALSE(Damper::getInstance()->isSustainHeld());
    EXPECT_EQ(sound.getStops().size(), 1u);

    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, {keysheet::kWhiteWidth * 2.5f, 100}}});
    noteOn(62, 100);
    noteOn(64, 100);
    control(123, 0);
    EXPECT_EQ(held(played), (std::vector<int>{2}));
    // One stop from the pedal and one for each of the two notes; the finger's key still sounds.
    EXPECT_EQ(sound.getStops().size(), 3u);
    control(7, 100);  // a volume change: nothing here listens for it
    EXPECT_EQ(held(played), (std::vector<int>{2}));
}

TEST_F(KeyboardNotesTest, VelocityGainRunsEvenlyInDecibelsFromFullDownToFortyBelow) {
    struct Case {
        int velocity;
        float decibels;
    };
    // Velocity 64 is 63 of the 126 steps below 127, so half of 40 dB. 200 and 0 are held to the
    // ends of the range, 127 and 1.
    for (const Case& c : {Case{127, 0}, Case{1, -40}, Case{64, -20}, Case{200, 0}, Case{0, -40}}) {
        EXPECT_NEAR(20 * std::log10(NoteVelocity::getGain(c.velocity)), c.decibels, 0.01) << c.velocity;
    }
    // And back: a press's loudness as the velocity that plays it so.
    for (int velocity = 1; velocity <= 127; ++velocity)
        EXPECT_EQ(NoteVelocity::getVelocity(NoteVelocity::getGain(velocity)), velocity);
    EXPECT_EQ(NoteVelocity::getVelocity(2.0f), 127);
    // Silence has no finite decibel value, so it is held to the lowest velocity, 1.
    EXPECT_EQ(NoteVelocity::getVelocity(0.0f), 1);
    // The same curve through a real press: 40 dB down is a gain of 0.01, and listener and player
    // get the identical value.
    noteOn(60, 1);
    EXPECT_NEAR(sound.getEffects().back().gain, 0.01f, 1e-4);
    EXPECT_EQ(listener.gains.back(), sound.getEffects().back().gain);
}

}  // namespace

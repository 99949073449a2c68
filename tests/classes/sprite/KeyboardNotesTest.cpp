#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "Classes/Sprite/KeyTables.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "KeyboardFixture.h"

namespace {

// What a listener heard, "+index" for a press and "-index" for a release.
class HeardKeys : public KeyPressListener {
public:
    HeardKeys() { KeyPressListener::set(this); }
    ~HeardKeys() override { KeyPressListener::set(nullptr); }
    void keyPressed(const KeyPress& press) override {
        heard.push_back("+" + std::to_string(press.keyIndex));
        gains.push_back(press.gain);
    }
    void keyReleased(int keyIndex, int) override { heard.push_back("-" + std::to_string(keyIndex)); }
    std::vector<std::string> heard;
    std::vector<float> gains;
};

using Heard = std::vector<std::string>;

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
    static void noteOn(int note, int velocity) { dispatcher().dispatchNote(note, velocity, 0); }
    static void noteOff(int note) { dispatcher().dispatchNote(note, 0, 0); }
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
    EXPECT_EQ(sound.getEffects()[0].volume, 1.0f);

    noteOff(60);
    EXPECT_EQ(held(played), (std::vector<int>{kCSharp4}));
    noteOff(60);  // already up
    EXPECT_EQ(listener.heard, (Heard{"+23", "+68", "-23"}));
    // A release plays nothing; the sample rings on.
    EXPECT_EQ(sound.getEffects().size(), 2u);
}

TEST_F(KeyboardNotesTest, NotesBeyondTheKeyboardDoNothing) {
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
    const stage::Vec2 onC4 = {keysheet::kWhiteWidth * kC4 + keysheet::kWhiteWidth / 2, 100};
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, onC4}});
    noteOn(60, 100);
    noteOff(60);
    EXPECT_EQ(key(played, kC4)->getTouchesId(), 1);
    dispatcher().dispatchTouches(stage::TouchPhase::Ended, {{1, onC4}});

    noteOn(60, 100);
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{2, onC4}});
    dispatcher().dispatchTouches(stage::TouchPhase::Ended, {{2, onC4}});
    EXPECT_EQ(held(played), (std::vector<int>{kC4}));
    EXPECT_EQ(listener.heard, (Heard{"+23", "-23", "+23"}));
}

TEST_F(KeyboardNotesTest, LeavingTheScreenLetsGoOfEveryKeyStillHeld) {
    noteOn(60, 100);
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, {keysheet::kWhiteWidth * 2.5f, 100}}});
    screen->removeFromParent();
    EXPECT_TRUE(held(played).empty());
    EXPECT_EQ(listener.heard, (Heard{"+23", "+2", "-23", "-2"}));
}

// With the damper on: the pedal (controller 64) keeps released notes ringing until it is
// let go; all notes off (123) lets go of every key notes hold, not those fingers hold.
TEST_F(KeyboardNotesTest, TheSustainPedalAndAllNotesOffFollowTheDamper) {
    ProgramSettings::getInstance()->setFilePath("");
    ProgramSettings::getInstance()->setDamper(true);
    control(64, 127);
    EXPECT_TRUE(Damper::getInstance()->isSustainHeld());
    noteOn(60, 100);
    noteOff(60);
    EXPECT_TRUE(sound.getStops().empty());
    control(64, 63);
    EXPECT_FALSE(Damper::getInstance()->isSustainHeld());
    EXPECT_EQ(sound.getStops().size(), 1u);

    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{1, {keysheet::kWhiteWidth * 2.5f, 100}}});
    noteOn(62, 100);
    noteOn(64, 100);
    control(123, 0);
    EXPECT_EQ(held(played), (std::vector<int>{2}));
    EXPECT_EQ(sound.getStops().size(), 3u);
    control(7, 100);  // a volume change: nothing here listens for it
    EXPECT_EQ(held(played), (std::vector<int>{2}));
}

TEST_F(KeyboardNotesTest, VelocityGainRunsEvenlyInDecibelsFromFullDownToFortyBelow) {
    struct Case {
        int velocity;
        float decibels;
    };
    for (const Case& c : {Case{127, 0}, Case{1, -40}, Case{64, -20}, Case{200, 0}, Case{0, -40}}) {
        EXPECT_NEAR(20 * std::log10(NoteVelocity::getGain(c.velocity)), c.decibels, 0.01) << c.velocity;
    }
    // And back: a press's loudness as the velocity that plays it so.
    for (int velocity = 1; velocity <= 127; ++velocity)
        EXPECT_EQ(NoteVelocity::getVelocity(NoteVelocity::getGain(velocity)), velocity);
    EXPECT_EQ(NoteVelocity::getVelocity(2.0f), 127);
    EXPECT_EQ(NoteVelocity::getVelocity(0.0f), 1);
    noteOn(60, 1);
    EXPECT_NEAR(sound.getEffects().back().gain, 0.01f, 1e-4);
    EXPECT_EQ(listener.gains.back(), sound.getEffects().back().gain);
}

}  // namespace

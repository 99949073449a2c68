// The computer keyboard playing a keyboard layer, the damper and sustain, and touch
// velocity, against a recording sound player: which keys are held, what each press plays
// at which gain, and which sounds are stopped when.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/ComputerKeyboard.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyVelocity.h"
#include "KeyboardFixture.h"
#include "stage/input/KeyCode.h"

namespace {

using stage::KeyCode::letter;
using Stops = std::vector<RecordingSoundPlayer::Stop>;

constexpr int kC3 = 16, kD3 = 17;  // white key indices

ProgramSettings& settings() { return *ProgramSettings::getInstance(); }
Damper& damper() { return *Damper::getInstance(); }

class ComputerKeyboardTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        settings().setFilePath("");
        layer = addKeyboard();
        layer->addChild(ComputerKeyboard::create(layer));
    }
    void TearDown() override {
        for (auto source :
             {Damper::SustainSource::ComputerKeyboard, Damper::SustainSource::Screen, Damper::SustainSource::Midi})
            damper().setSustain(source, false);
        settings().setFilePath("");
        KeyboardFixture::TearDown();
    }
    void keyDown(int code) { dispatcher().dispatchKey(code, true); }
    void keyUp(int code) { dispatcher().dispatchKey(code, false); }
    // The id the recording player gave the sound of its `n`th play, 1-based.
    static int voiceOfPlay(int n) { return n; }

    PianoKeyLayer* layer = nullptr;
};

TEST_F(ComputerKeyboardTest, KeysPressAndReleaseTheLayersKeysAtFullLevel) {
    keyDown(letter('Z'));
    EXPECT_TRUE(key(layer, kC3)->isSelected());
    ASSERT_EQ(sound.getEffects().size(), 1u);
    EXPECT_EQ(sound.getEffects()[0], (RecordingSoundPlayer::Effect{"w_17.mp3", 1.0f, false, 1.0f, 0.0f, 1.0f}));

    // A finger cannot take the held key, nor lift it.
    const stage::Vec2 onC3 = key(layer, kC3)->getParent()->convertToWorldSpace(stage::Vec2(134 * kC3 + 60, 100));
    dispatcher().touchDown(0, onC3);
    dispatcher().touchUp(0, onC3);
    EXPECT_TRUE(key(layer, kC3)->isSelected());
    EXPECT_EQ(sound.getEffects().size(), 1u);

    keyUp(letter('Z'));
    EXPECT_FALSE(key(layer, kC3)->isSelected());
    EXPECT_EQ(sound.getStops(), Stops{}) << "the damper is off: the sample rings on";
    keyDown(stage::KeyCode::Back);
    keyDown(stage::KeyCode::Enter);
    EXPECT_EQ(sound.getEffects().size(), 1u);
}

// A MIDI keyboard and the computer keyboard play the same layer: each lets go only of the
// keys it pressed, and all notes off is the MIDI keyboard's alone.
TEST_F(ComputerKeyboardTest, NotesFromOutsideLetGoOnlyOfTheKeysTheyPressed) {
    layer->listenForNotes();
    constexpr int kC3Note = 48, kD3Note = 50;
    keyDown(letter('Z'));
    dispatcher().dispatchNote(kC3Note, 0, 0);
    dispatcher().dispatchControl(123, 0);
    EXPECT_TRUE(key(layer, kC3)->isSelected());

    dispatcher().dispatchNote(kD3Note, 100, 0);
    keyDown(letter('X'));
    keyUp(letter('X'));
    EXPECT_TRUE(key(layer, kD3)->isSelected());
    dispatcher().dispatchNote(kD3Note, 0, 0);
    EXPECT_FALSE(key(layer, kD3)->isSelected());

    keyUp(letter('Z'));
    EXPECT_FALSE(key(layer, kC3)->isSelected());
}

TEST_F(ComputerKeyboardTest, TheArrowsStepTheLevelItPlaysAtAndTheSettingsKeepIt) {
    for (int i = 0; i < 3; ++i) {
        keyDown(stage::KeyCode::ArrowDown);
        keyUp(stage::KeyCode::ArrowDown);
    }
    EXPECT_EQ(settings().getKeyboardLevel(), 7);
    keyDown(letter('X'));
    ASSERT_EQ(sound.getEffects().size(), 1u);
    EXPECT_FLOAT_EQ(sound.getEffects()[0].gain, KeyVelocity::getGain(0.7f));
    EXPECT_NEAR(20 * std::log10(sound.getEffects()[0].gain), -9, 1e-4);

    // A keyboard made later, on the next screen, starts at the kept level.
    PianoKeyLayer* next = addKeyboard();
    next->addChild(ComputerKeyboard::create(next));
    layer->removeFromParent();
    keyDown(letter('Z'));
    EXPECT_FLOAT_EQ(sound.getEffects().back().gain, KeyVelocity::getGain(0.7f));
}

TEST_F(ComputerKeyboardTest, LeavingTheScreenLetsGoOfItsKeysAndItsSustain) {
    settings().setDamper(true);
    keyDown(letter('Z'));
    keyDown(stage::KeyCode::Space);
    damper().setSustain(Damper::SustainSource::Screen, true);
    EXPECT_TRUE(damper().isSustainHeld());
    PianoKey* c3 = key(layer, kC3);
    c3->retain();
    layer->removeFromParent();
    EXPECT_FALSE(c3->isSelected());
    EXPECT_FALSE(damper().isSustainHeld());
    EXPECT_EQ(sound.getStops(), (Stops{{voiceOfPlay(1), Damper::getFadeSeconds(kC3)}}));
    c3->release();
}

TEST_F(ComputerKeyboardTest, TheDamperStopsReleasedKeysUnlessSustainIsHeld) {
    settings().setDamper(true);
    keyDown(letter('Z'));
    keyUp(letter('Z'));
    EXPECT_EQ(sound.getStops(), (Stops{{voiceOfPlay(1), Damper::getFadeSeconds(kC3)}}));
    EXPECT_FALSE(damper().isVoiceHeld(voiceOfPlay(1))) << "free for a new sound to take";

    // Held by space and by the screen's button: every release rings on until both let go.
    keyDown(stage::KeyCode::Space);
    damper().setSustain(Damper::SustainSource::Screen, true);
    keyDown(letter('Z'));
    keyDown(letter('X'));
    keyUp(letter('Z'));
    keyUp(letter('X'));
    keyDown(letter('Z'));  // pressed again: its earlier sound rings on with the new one
    keyUp(stage::KeyCode::Space);
    EXPECT_EQ(sound.getStops().size(), 1u);
    damper().setSustain(Damper::SustainSource::Screen, false);
    EXPECT_EQ(sound.getStops(), (Stops{{voiceOfPlay(1), Damper::getFadeSeconds(kC3)},
                                       {voiceOfPlay(2), Damper::getFadeSeconds(kC3)},
                                       {voiceOfPlay(3), Damper::getFadeSeconds(kD3)}}))
        << "the held Z rings on";
    EXPECT_TRUE(key(layer, kC3)->isSelected());
    EXPECT_TRUE(damper().isVoiceHeld(voiceOfPlay(4)));
    EXPECT_FALSE(key(layer, kD3)->isSelected());
    keyUp(letter('Z'));
    EXPECT_EQ(sound.getStops().back(), (RecordingSoundPlayer::Stop{voiceOfPlay(4), Damper::getFadeSeconds(kC3)}));

    // MIDI's sustain pedal holds it as well; with the damper off nothing is stopped.
    damper().setSustain(Damper::SustainSource::Midi, true);
    keyDown(letter('Z'));
    keyUp(letter('Z'));
    damper().setSustain(Damper::SustainSource::Midi, false);
    EXPECT_EQ(sound.getStops().size(), 5u);
    settings().setDamper(false);
    keyDown(letter('Z'));
    keyUp(letter('Z'));
    EXPECT_EQ(sound.getStops().size(), 5u);
}

// Touch velocity: a press at the front edge at full level, at the back edge about 30 dB
// softer; off, every touch plays at full level.
TEST_F(ComputerKeyboardTest, TouchVelocityFollowsWhereOnTheKeyTheFingerLands) {
    auto gainOfTouchAt = [&](float y) {
        const stage::Vec2 at = layer->getKeyNode()->convertToWorldSpace(stage::Vec2(134 * kC3 + 60, y));
        dispatcher().touchDown(0, at);
        dispatcher().touchUp(0, at);
        return 20 * std::log10(sound.getEffects().back().gain);
    };
    EXPECT_EQ(gainOfTouchAt(6), 0);
    EXPECT_EQ(gainOfTouchAt(540), 0);
    EXPECT_EQ(sound.getEffects().back().lowPassHz, 0) << "off: no touch is dulled";
    settings().setTouchVelocity(true);
    EXPECT_NEAR(gainOfTouchAt(6), -30.0f * 6 / 548, 0.01);
    EXPECT_NEAR(gainOfTouchAt(274), -15, 0.01);
    EXPECT_FLOAT_EQ(sound.getEffects().back().lowPassHz, KeyVelocity::getLowPassHz(kC3, std::pow(10.0f, -0.75f)));
    EXPECT_NEAR(gainOfTouchAt(548), -30, 0.01);
    // A black key's front edge is its lower end.
    const stage::Vec2 blackFront = layer->getKeyNode()->convertToWorldSpace(stage::Vec2(134 * (kC3 + 1), 200));
    dispatcher().touchDown(1, blackFront);
    EXPECT_NEAR(20 * std::log10(sound.getEffects().back().gain), -30.0f * 10 / 358, 0.01);
    EXPECT_EQ(sound.getEffects().back().name, "b_12.mp3");
    dispatcher().touchUp(1, blackFront);

    // A device that reports pressure: half as hard, half the level.
    const stage::Vec2 front = layer->getKeyNode()->convertToWorldSpace(stage::Vec2(134 * kC3 + 60, 6));
    dispatcher().dispatchTouches(stage::TouchPhase::Began, {{2, front, 0.5f}});
    EXPECT_NEAR(20 * std::log10(sound.getEffects().back().gain), -30 * (1 - 0.5f * (1 - 6.0f / 548)), 0.01);
}

}  // namespace

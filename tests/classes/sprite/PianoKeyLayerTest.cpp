#include <gtest/gtest.h>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/KeyTables.h"
#include "KeyboardFixture.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/Label.h"

namespace {

using stage::TouchPhase;
using stage::Vec2;

constexpr float kW = keysheet::kWhiteWidth;

// Below the black keys, in the middle of white key i.
Vec2 onWhite(int i) { return {kW * float(i) + kW / 2, 100}; }
// On black key j (index 52 + j), off its centre line by dx.
Vec2 onBlack(int j, float dx = 0) { return {keysheet::blackCentre(blackKeySlots[j]) + dx, 400}; }

class PianoKeyLayerTest : public KeyboardFixture {
protected:
    void down(std::vector<stage::TouchPoint> points) { dispatcher().dispatchTouches(TouchPhase::Began, points); }
    void move(std::vector<stage::TouchPoint> points) { dispatcher().dispatchTouches(TouchPhase::Moved, points); }
    void up(int id, Vec2 p) { dispatcher().dispatchTouches(TouchPhase::Ended, {{id, p}}); }

    // Indices of the keys held right now, low to high.
    std::vector<int> held() const {
        std::vector<int> out;
        for (int i = 0; i < kKeyCount; ++i)
            if (key(layer, i)->isSelected()) out.push_back(i);
        return out;
    }
    void SetUp() override {
        KeyboardFixture::SetUp();
        layer = addKeyboard();
    }
    PianoKeyLayer* layer = nullptr;
};

// Restores the setting however the test ends.
struct GlideFillOff {
    GlideFillOff() { ProgramSettings::getInstance()->setGlideFill(false); }
    ~GlideFillOff() { ProgramSettings::getInstance()->setGlideFill(true); }
};

using Keys = std::vector<int>;
using Names = std::vector<std::string>;

TEST_F(PianoKeyLayerTest, BuildsEightyEightKeysInHitOrder) {
    const auto& keys = layer->getKeys();
    ASSERT_EQ(keys.size(), size_t(kKeyCount));
    for (size_t n = 0; n < keys.size(); ++n) {
        // Black keys high to low (87..52), then white keys high to low (51..0).
        int expected = kKeyCount - 1 - int(n);
        EXPECT_EQ(keys[n]->getTag(), expected) << n;
        EXPECT_EQ(keys[n]->getStyle(), expected < kWhiteKeyCount ? PianoKey::white : PianoKey::black);
        EXPECT_EQ(keys[n]->getParent(), layer->getKeyNode());
        EXPECT_STREQ(keys[n]->getSound(), keySoundNames[expected]);
    }
    EXPECT_EQ(layer->getKeyNodeSizeX(), 6968.0f);
}

TEST_F(PianoKeyLayerTest, WhiteKeysAtTheirPitchBlackKeysOnTheirSlotsEdge) {
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        EXPECT_EQ(key(layer, i)->getBoundingBox(), stage::Rect(kW * float(i), 0, kW, keysheet::kWhiteHeight)) << i;
    }
    for (int j = 0; j < kBlackKeyCount; ++j) {
        float centre = keysheet::blackCentre(blackKeySlots[j]);
        EXPECT_EQ(key(layer, kWhiteKeyCount + j)->getBoundingBox(),
                  stage::Rect(centre - keysheet::kBlackWidth / 2, keysheet::kBlackPosY, keysheet::kBlackWidth,
                              keysheet::kBlackHeight))
            << j;
    }
}

TEST_F(PianoKeyLayerTest, BlackKeysFollowTheRealRightEdgeOfNarrowerPictures) {
    // The right-cut pictures (shape 1: C, F and A0) 120 points wide instead of 134.
    stage::SpriteFrame* full = stage::SpriteFrameCache::getInstance().getSpriteFrameByName("nor_key_w_2.png");
    stage::SpriteFrameCache::getInstance().addSpriteFrame(
        stage::SpriteFrame::create(full->getTexture(), stage::Rect(0, 0, 120, keysheet::kWhiteHeight)), "narrow.png");
    PianoKeyLayer* narrow = PianoKeyLayer::create();
    keysheet::configure(narrow);
    narrow->setNormalName1("narrow.png");
    narrow->addPianoKey();
    for (int j = 0; j < kBlackKeyCount; ++j) {
        int slot = blackKeySlots[j];
        float edge = kW * float(slot) + (whiteKeyShapes[slot] == 1 ? 120 : kW);
        EXPECT_EQ(key(narrow, kWhiteKeyCount + j)->getPositionX(), edge) << j;
    }
}

TEST_F(PianoKeyLayerTest, LabelsBuiltHiddenThenShown) {
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        stage::Label* label = key(layer, i)->getText();
        ASSERT_NE(label, nullptr) << i;
        EXPECT_FALSE(label->isVisible()) << i;
        EXPECT_EQ(label->getString(), keyNoteNames[i]);
        EXPECT_EQ(label->getTag(), 777);
        EXPECT_EQ(label->getSystemFontName(), "Arial");
        EXPECT_EQ(label->getSystemFontSize(), 35);
        EXPECT_EQ(label->getColor(), stage::Color3B::black);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    for (int j = 0; j < kBlackKeyCount; ++j) EXPECT_EQ(key(layer, kWhiteKeyCount + j)->getText(), nullptr);
    layer->setTextVist(true);
    for (int i = 0; i < kWhiteKeyCount; ++i) EXPECT_TRUE(key(layer, i)->getText()->isVisible()) << i;
}

TEST_F(PianoKeyLayerTest, LabelsFollowTheStoredSettingWhenBuilt) {
    UserData::getInstance()->setTextVist(true);
    PianoKeyLayer* shown = addKeyboard();
    for (int i = 0; i < kWhiteKeyCount; ++i) EXPECT_TRUE(key(shown, i)->getText()->isVisible()) << i;
}

TEST_F(PianoKeyLayerTest, FlippedLabelsOnAMirroredKeyboardAreTurnedHalfATurn) {
    layer->setScaleY(-1);
    layer->setKeyNodeScale(0.5f);
    // The label's middle, about which it turns.
    auto middleOf = [](stage::Label* label) {
        const stage::Size& size = label->getContentSize();
        return label->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    };
    std::vector<Vec2> middles;
    for (int i = 0; i < kWhiteKeyCount; ++i) middles.push_back(middleOf(key(layer, i)->getText()));
    layer->setTextFlippedX(true);
    layer->setKeyNodeScale(1.5f);
    layer->setKeyNodeScale(0.5f);
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        stage::Label* label = key(layer, i)->getText();
        stage::AffineTransform t = label->getNodeToWorldTransform();
        // Both axes reversed and scaled alike: a rotation, not a mirror image.
        EXPECT_EQ(t.a, -0.5f) << i;
        EXPECT_EQ(t.d, -0.5f) << i;
        EXPECT_EQ(t.b, 0.0f) << i;
        EXPECT_EQ(t.c, 0.0f) << i;
        EXPECT_EQ(middleOf(label), middles[size_t(i)]) << i;
    }
    layer->setTextFlippedX(false);
    for (int i = 0; i < kWhiteKeyCount; ++i) EXPECT_EQ(key(layer, i)->getText()->getScaleX(), 1.0f) << i;
}

TEST_F(PianoKeyLayerTest, TwoFingersInOneEventPressTwoKeys) {
    stage::LogCapture log(true);
    down({{0, onWhite(10)}, {1, onBlack(20)}});
    EXPECT_EQ(held(), (Keys{10, 72}));
    EXPECT_EQ(key(layer, 10)->getTouchesId(), 0);
    EXPECT_EQ(key(layer, 72)->getTouchesId(), 1);
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_11.mp3", "b_21.mp3"}));
    EXPECT_EQ(log.count("D/stage: break"), 2u);
}

TEST_F(PianoKeyLayerTest, AHeldKeyHidesTheKeysBeneathItFromOtherFingers) {
    // Black key 0 stands on the edge between white keys 0 and 1. Every point is on its
    // picture or hit area and inside a white key's hit area beneath it. Finger 3 jumps
    // there: followed along its way it would play the keys between.
    GlideFillOff jump;
    for (Vec2 at : {onBlack(0, -20), onBlack(0, 20), onBlack(0, -39), Vec2(keysheet::blackCentre(0) - 20, 551)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        sound.clear();
        down({{0, onBlack(0)}});
        down({{1, at}});
        move({{2, at}});
        down({{3, onWhite(10)}});
        move({{3, at}});
        EXPECT_EQ(held(), (Keys{52}));
        EXPECT_EQ(sound.getEffectNames(), (Names{"b_1.mp3", "w_11.mp3"}));
        for (int id = 0; id < 4; ++id) up(id, at);
    }
}

TEST_F(PianoKeyLayerTest, GlideSoundsEachNewKeyOnceAndReleasesTheOldInTheSameEvent) {
    down({{3, onWhite(10)}});
    for (int i = 10; i <= 13; ++i) {
        for (float dx : {-40.0f, 0.0f, 40.0f}) {
            move({{3, onWhite(i) + Vec2(dx, 0)}});
            EXPECT_EQ(held(), Keys{i}) << i << " " << dx;
        }
    }
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_11.mp3", "w_12.mp3", "w_13.mp3", "w_14.mp3"}));
    up(3, onWhite(13));
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(sound.getEffects().size(), 4u);  // release is silent
}

// Touch reports come some 60 times a second; a quick glide crosses many keys between two.
TEST_F(PianoKeyLayerTest, AGlideBetweenTwoReportsPlaysEveryKeyItCrosses) {
    struct Case {
        Vec2 from, to;
        Names sounds;
    };
    const float edge = keysheet::blackCentre(2);  // black key 1 (C#1) on white key 2's right edge
    const Case cases[] = {
        {onWhite(10), onWhite(14), {"w_11.mp3", "w_12.mp3", "w_13.mp3", "w_14.mp3", "w_15.mp3"}},
        {onWhite(14), onWhite(11), {"w_15.mp3", "w_14.mp3", "w_13.mp3", "w_12.mp3"}},
        // Across the black keys: C1, C#1, D1, D#1, E1; a black key sounds once the finger
        // is off the white picture it came from, as for a report on it.
        {{kW * 2 + 40, 400}, {kW * 4 + 60, 400}, {"w_3.mp3", "b_2.mp3", "w_4.mp3", "b_3.mp3", "w_5.mp3"}},
        {{edge - 50, 400}, {edge + 30, 400}, {"w_3.mp3", "b_2.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " to " << c.to.x);
        sound.clear();
        down({{0, c.from}});
        move({{0, c.to}});
        EXPECT_EQ(sound.getEffectNames(), c.sounds);
        EXPECT_EQ(layer->getPressedKeys().size(), 1u);
        up(0, c.to);
        EXPECT_TRUE(held().empty());
    }
    GlideFillOff off;
    sound.clear();
    down({{0, onWhite(10)}});
    move({{0, onWhite(14)}});
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_11.mp3", "w_15.mp3"}));
}

TEST_F(PianoKeyLayerTest, AGlidePassesOverAKeyAnotherFingerHolds) {
    down({{1, onWhite(12)}});
    down({{0, onWhite(10)}});
    move({{0, onWhite(14)}});
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_13.mp3", "w_11.mp3", "w_12.mp3", "w_14.mp3", "w_15.mp3"}));
    EXPECT_EQ(held(), (Keys{12, 14}));
    EXPECT_EQ(key(layer, 12)->getTouchesId(), 1);
}

// A finger resting on a key another holds takes it over as that one lifts: the key stays
// down with no new sound, and its later moves follow the rules for the key it holds.
TEST_F(PianoKeyLayerTest, AKeyPassesToTheFingerStillOnIt) {
    down({{0, onWhite(10)}});
    down({{1, onWhite(10) + Vec2(20, 0)}});
    up(0, onWhite(10));
    EXPECT_EQ(held(), Keys{10});
    EXPECT_EQ(key(layer, 10)->getTouchesId(), 1);
    move({{1, onWhite(10) + Vec2(21, 0)}});
    EXPECT_EQ(sound.getEffectNames(), Names{"w_11.mp3"});
    move({{1, onWhite(11)}});
    EXPECT_EQ(held(), Keys{11});
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_11.mp3", "w_12.mp3"}));
    EXPECT_EQ(layer->getPressedKeys().size(), 1u);

    // A finger on a black key does not take the white key beneath, nor one that holds a key.
    sound.clear();
    down({{2, onBlack(0, 20)}, {3, {keysheet::blackCentre(0) + 10, 100}}});
    down({{4, onBlack(0, 20)}});
    up(3, {keysheet::blackCentre(0) + 10, 100});
    EXPECT_EQ(held(), (Keys{11, 52}));
    up(2, onBlack(0, 20));
    EXPECT_EQ(held(), (Keys{11, 52}));
    EXPECT_EQ(key(layer, 52)->getTouchesId(), 4);
    up(1, onWhite(11));
    EXPECT_EQ(held(), Keys{52});
    EXPECT_EQ(sound.getEffectNames(), (Names{"b_1.mp3", "w_2.mp3"}));
}

TEST_F(PianoKeyLayerTest, GlidingToAndFroKeepsThePressedListShort) {
    // Key 1 comes before key 0 in hit order, so the glide back to 1 never scans key 0.
    down({{0, onWhite(0)}});
    for (int n = 0; n < 200; ++n) {
        move({{0, onWhite(1)}});
        move({{0, onWhite(0)}});
        ASSERT_LE(layer->getPressedKeys().size(), 1u) << n;
    }
    move({{0, onWhite(1)}});
    up(0, onWhite(1));
    EXPECT_TRUE(layer->getPressedKeys().empty());
    EXPECT_EQ(sound.getEffects().size(), 402u);
}

TEST_F(PianoKeyLayerTest, LeftStripPressesNothingAndReleasesTheKeyItLeaves) {
    Vec2 strip(kW * 11 + 2, 100);  // inside white key 11's picture, left of its hit area
    down({{0, strip}});
    EXPECT_TRUE(held().empty());
    up(0, strip);

    down({{0, onWhite(10)}});
    move({{0, strip}});
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(sound.getEffects().size(), 1u);
    move({{0, onWhite(11)}});
    EXPECT_EQ(held(), Keys{11});
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_11.mp3", "w_12.mp3"}));
}

TEST_F(PianoKeyLayerTest, WhiteToBlackCrossing) {
    // White key 2 (C1) has black key 1 on its right edge.
    float edge = keysheet::blackCentre(2);
    down({{0, {kW * 2 + 40, 400}}});
    move({{0, {edge - 10, 400}}});  // on the black key, still on the white key's picture
    EXPECT_EQ(held(), Keys{2});
    move({{0, {edge - 1, 400}}});
    EXPECT_EQ(held(), Keys{2});
    move({{0, {edge + 10, 400}}});  // onto the neighbouring white picture, still on the black key
    EXPECT_EQ(held(), Keys{53});
    EXPECT_EQ(sound.getEffectNames(), (Names{"w_3.mp3", "b_2.mp3"}));
}

TEST_F(PianoKeyLayerTest, RestingFingerDoesNotStopAnotherFingersGlide) {
    down({{0, onWhite(20)}});
    down({{1, onWhite(15)}});
    // The resting finger comes in every move event, as the platform reports all fingers.
    for (int i = 16; i <= 25; ++i) {
        move({{1, onWhite(i)}, {0, onWhite(20) + Vec2(3, 0)}});
        // Onto the key the other finger holds: the glider lets go and takes nothing.
        EXPECT_EQ(held(), i == 20 ? Keys{20} : (i < 20 ? Keys{i, 20} : Keys{20, i})) << i;
    }
    Names expected{"w_21.mp3", "w_16.mp3"};
    for (int i = 16; i <= 25; ++i)
        if (i != 20) expected.push_back(keySoundNames[i]);
    EXPECT_EQ(sound.getEffectNames(), expected);
    EXPECT_EQ(key(layer, 20)->getTouchesId(), 0);
    EXPECT_EQ(layer->getPressedKeys().size(), 2u);
}

TEST_F(PianoKeyLayerTest, ARestingFingerKeepsItsBlackKeyWhileAnotherGlides) {
    // Finger 0 rests on black key 0 left of its centre line, over white key 0's hit area.
    down({{0, onBlack(0, -20)}});
    down({{1, onWhite(30)}});
    move({{1, onWhite(31)}});
    move({{0, onBlack(0, -21)}, {1, onWhite(32)}});
    move({{0, onBlack(0, -19)}});
    EXPECT_EQ(held(), (Keys{32, 52}));
    EXPECT_EQ(sound.getEffectNames(), (Names{"b_1.mp3", "w_31.mp3", "w_32.mp3", "w_33.mp3"}));
    EXPECT_EQ(layer->getPressedKeys().size(), 2u);
}

TEST_F(PianoKeyLayerTest, LiftingOrCancellingReleasesEverythingTheFingerHolds) {
    // Just above the top edge, on black key 1 and on white key 2 under it: the white key
    // a finger holds stays held there, and the black key it reaches is pressed too.
    float edge = keysheet::blackCentre(2);
    Vec2 overTheTop(edge - 10, keysheet::kWhiteHeight + 2);
    for (TouchPhase phase : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(phase == TouchPhase::Ended ? "lifted" : "cancelled");
        down({{0, {edge - 10, 100}}, {1, onWhite(30)}});
        move({{0, overTheTop}});
        EXPECT_EQ(held(), (Keys{2, 30, 53}));
        dispatcher().dispatchTouches(phase, {{0, onWhite(40)}});
        EXPECT_EQ(held(), Keys{30});
        up(1, onWhite(30));
        EXPECT_TRUE(held().empty());
        EXPECT_TRUE(layer->getPressedKeys().empty());
    }
}

TEST_F(PianoKeyLayerTest, ZoomStretchesSidewaysOnlyAndTouchesFollowPanAndZoom) {
    layer->setKeyNodeScale(2.0f);
    EXPECT_EQ(layer->getKeyNodeSizeX(), 2 * 6968.0f);
    stage::Rect box = key(layer, 5)->getBoundingBox();
    Vec2 low = layer->getKeyNode()->convertToWorldSpace(box.origin);
    Vec2 high = layer->getKeyNode()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    EXPECT_EQ(high.x - low.x, 2 * kW);
    EXPECT_EQ(high.y - low.y, keysheet::kWhiteHeight);
    for (int i = 0; i < kWhiteKeyCount; ++i) EXPECT_EQ(key(layer, i)->getText()->getScaleY(), 2.0f) << i;
    EXPECT_EQ(layer->getKeyNode()->getScaleY(), 1.0f);

    layer->setKeyNodePos(Vec2(-3000, 0));
    // White key 12 now spans x = 2 * 134 * 12 - 3000 .. + 268 on screen.
    float left = 2 * kW * 12 - 3000;
    down({{0, {left + 5, 100}}});  // 2.5 points of the key's own space: the left strip
    EXPECT_TRUE(held().empty());
    up(0, {left + 5, 100});
    down({{0, {left + 11, 100}}});
    EXPECT_EQ(held(), Keys{12});
    up(0, {left + 11, 100});
    layer->setKeyNodeScale(1.0f);
    EXPECT_EQ(layer->getKeyNodeSizeX(), 6968.0f);
}

using PianoKeyLayerBuildTest = KeyboardFixture;

TEST_F(PianoKeyLayerBuildTest, KeyWithoutPictureIsLeftOutAndTheRestPlays) {
    stage::SpriteFrameCache::getInstance().removeSpriteFrameByName("nor_key_w_4.png");  // C8's
    stage::LogCapture log(true);
    PianoKeyLayer* layer = addKeyboard();
    EXPECT_TRUE(log.contains("D/stage: Assert failed: Invalid spriteFrameName: nor_key_w_4.png"));
    EXPECT_TRUE(log.contains("white key 51 (C8) left out"));

    const auto& keys = layer->getKeys();
    ASSERT_EQ(keys.size(), size_t(kKeyCount - 1));
    EXPECT_EQ(keys[0]->getTag(), 87);
    EXPECT_EQ(keys[kBlackKeyCount]->getTag(), 50);
    EXPECT_EQ(keys.back()->getTag(), 0);
    layer->setKeyNodeScale(1.5f);
    layer->setTextVist(true);
    dispatcher().touchDown(0, onWhite(51) * 1.5f);
    dispatcher().touchMove(0, onWhite(50) * 1.5f);
    dispatcher().touchUp(0, onWhite(50) * 1.5f);
    EXPECT_EQ(sound.getEffectNames(), Names{"w_51.mp3"});
}

TEST_F(PianoKeyLayerBuildTest, CallsBeforeBuildingAreHarmless) {
    PianoKeyLayer* layer = PianoKeyLayer::create();
    layer->setKeyNodeScale(2);
    layer->setKeyNodePos(Vec2(10, 10));
    layer->setTextVist(true);
    EXPECT_EQ(layer->getKeyNode(), nullptr);
    EXPECT_EQ(layer->getKeyNodeSizeX(), 0.0f);
    scene->addChild(layer);
    dispatcher().touchDown(0, Vec2(100, 100));
    dispatcher().touchMove(0, Vec2(300, 100));
    dispatcher().touchUp(0, Vec2(300, 100));
    EXPECT_TRUE(sound.getEffects().empty());
}

}  // namespace

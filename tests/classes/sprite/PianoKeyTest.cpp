/*
 * Checks one piano key on its own: how it is made from two picture names, which points count as on
 * it, which finger holds it, and what it plays and shows. The touch tests call the key's begin,
 * move and end methods directly, so the return value can be compared with the state left behind.
 * Their points are in the space of the key's parent node, where the key stands at a known offset.
 * Presses go to the fixture's recording player, whose list keeps growing within a test, so
 * expected counts are running totals.
 */
#include <gtest/gtest.h>

#include "Classes/Sprite/PianoKey.h"
#include "KeyboardFixture.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/Label.h"

namespace {

using stage::Vec2;

class PianoKeyTest : public KeyboardFixture {
protected:
    // A white key C4 (index 23) at (100, 50) in a parent node on the scene.
    PianoKey* addKey(float scaleX = 1) {
        // Each call hangs a new parent on the scene, which is why the tests that build one key per
        // case empty the scene first.
        parent = stage::Node::create();
        scene->addChild(parent);
        PianoKey* key = PianoKey::createWithSpriteFrameName("nor_key_w_2.png", "nor_key_w_on_2.png", 23);
        // With the anchor in the lower left corner, the position is that corner of the box and
        // scaleX stretches the key to the right only: at scale 2 it spans x 100..368.
        key->setAnchorPoint(Vec2(0, 0));
        key->setPosition(100, 50);
        key->setScaleX(scaleX);
        parent->addChild(key);
        return key;
    }
    stage::Node* parent = nullptr;
};

TEST_F(PianoKeyTest, MissingNormalFrameFailsWithTheAssertLines) {
    stage::LogCapture log(true);
    EXPECT_EQ(PianoKey::createWithSpriteFrameName("nor_key_w_9.png", "nor_key_w_on_2.png", 3), nullptr);
    std::vector<std::string> lines = log.getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "D/stage: Assert failed: Invalid spriteFrameName: nor_key_w_9.png");
    // A starts-with check: the source line number after "line:" is left open, so edits in
    // PianoKey.cpp don't break the test, but moving or renaming the function does.
    EXPECT_EQ(lines[1].rfind("E/stage: Classes/Sprite/PianoKey.cpp function:createWithSpriteFrameName line:", 0), 0u)
        << lines[1];
}

TEST_F(PianoKeyTest, MissingSelectedFrameKeepsTheNormalPictureWhenPressed) {
    PianoKey* key = PianoKey::createWithSpriteFrameName("nor_key_w_2.png", "no_such.png", 5);
    ASSERT_NE(key, nullptr);
    stage::SpriteFrame* normal = key->getSpriteFrame();
    key->setSelect(true);
    EXPECT_TRUE(key->isSelected());
    EXPECT_EQ(key->getSpriteFrame(), normal);
}

TEST_F(PianoKeyTest, PressedPictureFollowsTheSelection) {
    PianoKey* key = addKey();
    EXPECT_EQ(key->getTextureRect(), keysheet::kWhiteNormal);
    key->setSelect(true);
    EXPECT_EQ(key->getTextureRect(), keysheet::kWhitePressed);
    key->setSelect(false);
    EXPECT_EQ(key->getTextureRect(), keysheet::kWhiteNormal);
}

// The box is x 100..234, y 50..598 in the parent's space (at scale 1).
TEST_F(PianoKeyTest, HitAreaLeavesFivePointsOnTheLeftAndBottomAndReachesFiveAboveTheTop) {
    struct Case {
        float scaleX;
        Vec2 position;
        bool pressed;
    };
    const float w = keysheet::kWhiteWidth, h = keysheet::kWhiteHeight;
    // At scale 1 the hit area is x 105..234, y 55..603. At scale 2 it starts at 105 still; a
    // margin that grew with the key would start at 110, and the point at 106 would miss.
    const Case cases[] = {
        {1, {102, 50 + h / 2}, false},     // in the left strip
        {1, {105, 55}, true},              // the inner corner, edges included
        {1, {100 + w / 2, 54.5f}, false},  // in the bottom strip
        {1, {100 + w, 50 + h + 5}, true},  // right edge, five above the top
        {1, {100 + w + 0.5f, 300}, false},
        {1, {167, 50 + h + 5.5f}, false},
        // The margins stay five points of the parent's space whatever the key's scale.
        {2, {106, 300}, true},
        {2, {104, 300}, false},
        {2, {100 + 2 * w, 300}, true},
        {2, {100 + 2 * w + 1, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " at " << c.position.x << "," << c.position.y);
        // A fresh key for each case, since one still held from the case before would refuse the
        // new touch.
        scene->removeAllChildren();
        PianoKey* key = addKey(c.scaleX);
        EXPECT_EQ(key->touchesBegin(c.position, 0), c.pressed);
        EXPECT_EQ(key->isSelected(), c.pressed);
    }
}

// The hit area is worked out from the key's scale and offset alone; it must stay the
// picture's bounding box less a white key's strips, mirrored and off-centre keys included.
TEST_F(PianoKeyTest, HitAreaIsTheBoundingBoxLessItsStrips) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY;
        Vec2 position;
    };
    // Mirroring moves the box, not the strip's side: scaleX -1 at x 100 gives a box of -34..100,
    // and a white key's area still loses its five points at the low end, -29..100. Scale 0 leaves
    // a white key's area with a width of -5, not clamped to zero.
    const Case cases[] = {
        {{0, 0}, 1, 1, {100, 50}},      {{0.5f, 0}, 1, 1, {1340.3f, 0}}, {{0.5f, 0.5f}, 0.37f, 1, {-71.1f, 9.9f}},
        {{0, 0}, -1, 1, {100, 50}},     {{0.5f, 0}, 1, -1, {640, 360}},  {{0.2f, 0.7f}, -2.5f, -0.5f, {3.3f, -8}},
        {{1, 1}, 1e-3f, 40, {1e5f, 0}}, {{0, 0}, 0, 1, {10, 10}},
    };
    // A black key lies over the white keys: its whole picture is its own.
    for (PianoKey::style style : {PianoKey::white, PianoKey::black}) {
        const float strip = style == PianoKey::white ? 5 : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", scale " << c.scaleX << " x " << c.scaleY
                                            << ", anchor " << c.anchor.x << "," << c.anchor.y);
            scene->removeAllChildren();
            PianoKey* key = addKey(c.scaleX);
            key->setStyle(style);
            key->setScaleY(c.scaleY);
            key->setAnchorPoint(c.anchor);
            key->setPosition(c.position);
            stage::Rect box = key->getBoundingBox();
            stage::Rect area = key->getHitArea();
            // These compare floats exactly, so the hit area must round just as the bounding box
            // does; reordering its arithmetic can fail cases such as scale 0.37 at -71.1.
            EXPECT_EQ(area.origin.x, box.origin.x + strip);
            EXPECT_EQ(area.origin.y, box.origin.y + strip);
            EXPECT_EQ(area.size.width, box.size.width - strip);
            // For a white key the five points gained on top cancel the bottom strip, so the height
            // stays 548; a black key only gains, giving 553 with this same picture.
            EXPECT_EQ(area.size.height, box.size.height + 5 - strip);
        }
    }
}

// One key through a sequence of decisions; each step states what it returns and leaves.
TEST_F(PianoKeyTest, BeginMoveAndEndRules) {
    enum Op { Begin, Move, End };
    struct Step {
        const char* what;
        Op op;
        Vec2 position;
        int touchId;
        // True when Begin or Move pressed the key, or End released it. A holder sliding off gets
        // false although the key is let go, so a release by Move shows only in the state.
        bool result;
        bool selected;
        // -1 while no finger holds the key.
        int touchesId;
        size_t plays;  // total so far
    };
    const Vec2 inside{160, 300}, outside{400, 300};
    const Step steps[] = {
        {"a finger lands", Begin, inside, 1, true, true, 1, 1},
        {"a second finger cannot take it over", Begin, inside, 2, false, true, 1, 1},
        {"another finger sliding on passes over it", Move, inside, 2, false, true, 1, 1},
        {"the holder moving on it keeps it", Move, inside, 1, false, true, 1, 1},
        {"another finger lifting changes nothing", End, inside, 2, false, true, 1, 1},
        {"another finger moving away changes nothing", Move, outside, 2, false, true, 1, 1},
        {"the holder leaving releases it", Move, outside, 1, false, false, -1, 1},
        {"a finger sliding onto the free key presses it", Move, inside, 2, true, true, 2, 2},
        {"the holder lifting anywhere releases it", End, outside, 2, true, false, -1, 2},
        {"a finger landing outside presses nothing", Begin, outside, 3, false, false, -1, 2},
    };
    // The same key goes through all the steps, so each row starts from the state the row before
    // left; their order matters.
    PianoKey* key = addKey();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bool result = s.op == Begin  ? key->touchesBegin(s.position, s.touchId)
                      : s.op == Move ? key->touchesMove(s.position, s.touchId)
                                     : key->touchesEnd(s.position, s.touchId);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(key->isSelected(), s.selected);
        EXPECT_EQ(key->getTouchesId(), s.touchesId);
        EXPECT_EQ(sound.getEffects().size(), s.plays);
    }
}

TEST_F(PianoKeyTest, EveryPressPlaysTheSampleOnceAtFullVolume) {
    PianoKey* key = addKey();
    key->touchesBegin(Vec2(160, 300), 0);
    key->touchesEnd(Vec2(160, 300), 0);
    // Turned down between the two presses: the second must still be recorded at volume 1.
    sound.setEffectsVolume(0.3f);
    // The second press comes from a sliding finger, to cover both ways of pressing. It needs the
    // release before it, as a held key ignores other fingers.
    key->touchesMove(Vec2(160, 300), 4);
    ASSERT_EQ(sound.getEffects().size(), 2u);
    for (const RecordingSoundPlayer::Effect& play : sound.getEffects()) {
        // Sample names count from one, so key index 23 plays number 24.
        EXPECT_EQ(play.name, "w_24.mp3");
        EXPECT_EQ(play.volume, 1.0f);
        EXPECT_FALSE(play.loop);
        EXPECT_EQ(play.pitch, 1.0f);
        EXPECT_EQ(play.pan, 0.0f);
        EXPECT_EQ(play.gain, 1.0f);
    }
}

TEST_F(PianoKeyTest, LabelSitsLowInTheMiddleAndHidesOnRequest) {
    PianoKey* key = addKey();
    key->setTextVisable(false);  // no label yet: nothing to do
    stage::Label* label = stage::Label::createWithSystemFont("C4", "Arial", 35);
    key->setText(label);
    EXPECT_EQ(key->getText(), label);
    EXPECT_EQ(label->getParent(), key);
    // In the key's own space, as the label is its child: 67 across and 548 / 8.5, about 64.5, up
    // from the bottom.
    EXPECT_EQ(label->getPosition(), Vec2(keysheet::kWhiteWidth / 2, keysheet::kWhiteHeight / 8.5f));
    key->setTextVisable(false);
    EXPECT_FALSE(label->isVisible());
    key->setTextVisable(true);
    EXPECT_TRUE(label->isVisible());
}

}  // namespace

/*
 * Checks how a sprite takes its size, texture and picture from a sprite frame, and what happens
 * when there is none. SetUp loads one small sheet through the texture cache, and the tests cut
 * frames from it by rectangle. Most checks read the sprite's properties directly; the last two
 * tests set a view, add the sprite to a running scene and call step before they look at the frame.
 */
#include <gtest/gtest.h>

#include "stage/platform/LogCapture.h"
#include "stage/render/Sprite.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

// Gives each test a 32 × 16 sheet: red in columns 0 to 15, blue in 16 to 23, transparent in the
// rest.
class SpriteTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        texture = TextureCache::getInstance().getTexture(
            savePicture("sheet.png", 32, 16, {{{0, 0, 16, 16}, kRed}, {{16, 0, 8, 16}, kBlue}}));
        // A fatal failure in SetUp keeps the test body from running, so the tests use the texture
        // without checking it again.
        ASSERT_NE(texture, nullptr);
    }
    // Borrowed from the texture cache; the fixture does not release it.
    Texture* texture = nullptr;
};

TEST_F(SpriteTest, ContentSizeFollowsTheFrame) {
    SpriteFrame* square = SpriteFrame::create(texture, Rect(0, 0, 16, 16));
    SpriteFrame* strip = SpriteFrame::create(texture, Rect(16, 0, 8, 16));
    // Trimmed: an 8 × 16 picture cut from a 20 × 20 original.
    SpriteFrame* trimmed = SpriteFrame::create(texture, Rect(16, 0, 8, 16), false, Vec2(2, 0), Size(20, 20));

    Sprite* sprite = Sprite::createWithSpriteFrame(square);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setSpriteFrame(strip);
    EXPECT_EQ(sprite->getSpriteFrame(), strip);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 16));
    EXPECT_EQ(sprite->getTextureRect(), Rect(16, 0, 8, 16));
    sprite->setSpriteFrame(trimmed);
    // The size is that of the untrimmed original, not the 8 × 16 cut out, so layout does not shift
    // when a picture is trimmed.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));

    Sprite* whole = Sprite::create(tempFolder / "sheet.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));
    // Loading by path goes through the cache, so this is the very texture SetUp loaded.
    EXPECT_EQ(whole->getTexture(), texture);
    Sprite* cut = Sprite::createWithTexture(texture, Rect(4, 4, 8, 8));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getContentSize(), Size(8, 8));
}

TEST_F(SpriteTest, MissingPicturesGiveNullAndALogLine) {
    LogCapture log(true);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_EQ(Sprite::create(tempFolder / "absent.png"), nullptr);
    EXPECT_TRUE(log.contains("absent.png"));
    // Columns 24 to 40 are asked of a texture 32 wide.
    EXPECT_EQ(Sprite::createWithTexture(texture, Rect(24, 0, 16, 16)), nullptr) << "rectangle leaves the texture";
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Counted before the valid sprite below is made, which would be a live node itself.
    EXPECT_EQ(extraNodes(), 0u) << "failed sprites are destroyed";

    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 16, 16));
    sprite->setSpriteFrame("nowhere.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16)) << "a missing name keeps the current frame";
}

// A trimmed picture sits at its offset inside the untrimmed box: here a blue 8 × 16
// strip 6 points right of the centre of a 32 × 16 box.
TEST_F(SpriteTest, TrimmedFrameIsDrawnAtItsOffset) {
    useView(640, 360);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(16, 0, 8, 16), false, Vec2(6, 0), Size(32, 16)));
    sprite->setScale(10);
    sprite->setPosition(640, 360);
    scene->addChild(sprite);
    step();
    // The strip covers design x 640 + 10·(6 - 4) .. 640 + 10·(6 + 4), i.e. pixels 330 .. 370.
    EXPECT_PRED3(near, pixel(350, 180), kBlue, 3);
    // Both black probes lie inside the untrimmed box, which spans columns 240 to 399. Without the
    // offset the strip would cover columns 300 to 339, and the first of them would be blue.
    EXPECT_PRED3(near, pixel(326, 180), kBlack, 3) << "the untrimmed centre stays empty";
    EXPECT_PRED3(near, pixel(374, 180), kBlack, 3);
}

TEST_F(SpriteTest, SpriteWithoutFrameDrawsNothing) {
    useView(320, 180);
    Scene* scene = runScene();
    // A sprite without a frame is valid, unlike one whose picture could not be found; it just adds
    // no quad.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    step();
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 0);
}

}  // namespace

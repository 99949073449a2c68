/*
 * Exercises labels from measuring to drawing. Some tests read the label's own texture, taking
 * alpha values straight from its surface to see where glyphs left ink. Others put the label in a
 * scene, step it and read back the offscreen frame or its draw call count. The rest compare sizes
 * and texture identity before and after a change of text or font size.
 */
#include <gtest/gtest.h>

#include "stage/platform/LogCapture.h"
#include "stage/render/Label.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

using LabelTest = RenderFixture;

// Columns [from, to) of the label's rasterised text, as alpha values.
std::vector<uint8_t> alphaColumns(const Texture& texture, int from, int to) {
    const SDL_Surface* s = texture.getSurface();
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed four times the width, so each row is found through
        // it; alpha is the fourth byte of a pixel.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = from; x < to; ++x) out.push_back(row[x * 4 + 3]);
    }
    return out;
}

// Counts only alphas above 128, so faint smoothed glyph edges are not taken for ink.
int inkedPixels(const std::vector<uint8_t>& alphas) {
    int count = 0;
    for (uint8_t a : alphas) count += a > 128;
    return count;
}

TEST_F(LabelTest, SizeFollowsTextAndFontSize) {
    Label* label = Label::createWithSystemFont("Piano", "Arial", 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 30);
    EXPECT_GE(small.height, 20);

    label->setSystemFontSize(40);
    Size large = label->getContentSize();
    // Glyph widths need not scale exactly: a width of 50 at size 20 may become 90 to 110 at size
    // 40.
    EXPECT_NEAR(large.width, 2 * small.width, small.width * 0.2f);

    label->setString("Piano Piano");
    EXPECT_GT(label->getContentSize().width, 1.8f * large.width);
    EXPECT_EQ(label->getString(), "Piano Piano");
}

// The size is measured before any glyph is drawn; the drawing must fill it exactly,
// with fallback fonts too.
TEST_F(LabelTest, MeasuredSizeIsTheSizeOfTheDrawnText) {
    for (const char* text : {"Piano", "Piano 钢琴 ♪", " "}) {
        Label* label = Label::createWithSystemFont(text, "Arial", 26);
        ASSERT_NE(label, nullptr);
        // Must be read before getTexture() below, or the measurement would no longer be tested
        // apart from the drawing.
        const Size measured = label->getContentSize();
        ASSERT_NE(label->getTexture(), nullptr) << text;
        EXPECT_EQ(measured, label->getTexture()->getContentSize()) << text;
        EXPECT_EQ(label->getContentSize(), measured) << text;
    }
}

TEST_F(LabelTest, RasterisesOnChangeNotPerFrame) {
    useView(320, 180);
    Scene* scene = runScene();
    Label* label = Label::createWithSystemFont("C4", "Arial", 35);
    scene->addChild(label);
    // Holding a reference keeps the first texture alive, so a later one cannot reuse its address
    // and pass for the same.
    RefPtr<Texture> first = label->getTexture();
    step(3);
    EXPECT_EQ(label->getTexture(), first.get());
    label->setString("C4");
    EXPECT_EQ(label->getTexture(), first.get()) << "the same text is not drawn again";
    label->setString("D4");
    EXPECT_NE(label->getTexture(), first.get());
}

// Liberation Sans has no Chinese; the fallback font must supply real glyphs, which
// differ from one another (missing-glyph boxes would all look the same).
TEST_F(LabelTest, ChineseTextDrawsThroughAFallbackFont) {
    Label* label = Label::createWithSystemFont("钢琴", "Arial", 40);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    const Texture& texture = *label->getTexture();
    // An odd last column is dropped: 81 wide gives columns 0 to 39 and 40 to 79. Halves of unequal
    // length would differ whatever they showed.
    int half = texture.getPixelsWide() / 2;
    EXPECT_GE(texture.getPixelsWide(), 70);
    std::vector<uint8_t> left = alphaColumns(texture, 0, half), right = alphaColumns(texture, half, 2 * half);
    EXPECT_GT(inkedPixels(left), 100);
    EXPECT_GT(inkedPixels(right), 100);
    EXPECT_NE(left, right);

    Label* mixed = Label::createWithSystemFont("Rec 钢琴 1", "Arial", 40);
    EXPECT_GT(mixed->getContentSize().width, label->getContentSize().width);
}

TEST_F(LabelTest, MissingFontLogsAndDrawsNothing) {
    useView(320, 180);
    Scene* scene = runScene();
    LogCapture log(true);
    Label* label = Label::createWithSystemFont("lost", "fonts/no-such-font.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("no-such-font.ttf"));
    EXPECT_EQ(label->getString(), "lost");
    scene->addChild(label);
    step();
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 0);
}

// Yellow text on a magenta node: only the red they share shows, over black.
TEST_F(LabelTest, TextColourAndNodeColourMultiply) {
    useView(640, 360);
    Scene* scene = runScene();
    Label* label = Label::createWithSystemFont("WM", "Arial", 100);
    label->setTextColor(Color4B{255, 255, 0, 255});
    label->setColor(Color3B{255, 0, 255});
    label->setPosition(640, 360);
    scene->addChild(label);
    step();
    Rect box = label->getBoundingBox();
    int brightest = 0;
    // Design y points up at twice the pixel scale: a box from y 300 to 420 covers pixel rows 150
    // to 209.
    for (int y = int((720 - box.getMaxY()) / 2); y < int((720 - box.getMinY()) / 2); ++y) {
        for (int x = int(box.getMinX() / 2); x < int(box.getMaxX() / 2); ++x) {
            Color4B c = pixel(x, y);
            ASSERT_LE(c.g + c.b, 2) << x << "," << y << " " << c;
            brightest = std::max(brightest, int(c.r));
        }
    }
    // A frame left black would pass the colour check above, so some nearly full red must show that
    // text was drawn.
    EXPECT_GT(brightest, 240);
}

}  // namespace

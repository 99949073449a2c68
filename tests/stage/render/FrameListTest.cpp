/*
 * Parses sprite frame lists written as XML property lists and registers their frames on a texture.
 * The parser tests work on text in memory and look at the error, the frames read and the entries
 * skipped. The cache tests write lists and pictures to a temporary folder, where frames are also
 * held against the texture's bounds and refusals appear in the log. Throughout, a list that cannot
 * be read fails as a whole, while a bad frame costs only itself.
 */
#include <gtest/gtest.h>

#include "stage/platform/LogCapture.h"
#include "stage/render/FrameListParser.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

// Two callers pass a temporary string that is gone when their statement ends, so the result must
// not point into the text.
FrameListParser::Result parse(const std::string& text) { return FrameListParser::parse(text.data(), text.size()); }

// Both arguments are inserted unescaped, so they must be well-formed key and value elements. The
// metadata dictionary is written even when it is empty.
std::string plist(const std::string& frames, const std::string& metadata = "") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

TEST(FrameListParserTest, ReadsCurrentAndOlderFrameKeys) {
    // The first frame packs its numbers into brace strings, with and without spaces. The second
    // has one key per number and mixes integer and real values, as in its height of 8.5.
    auto result =
        parse(plist("<key>a.png</key><dict><key>frame</key><string>{{2, 3}, {10, 20}}</string>"
                    "<key>offset</key><string>{1.5,-2}</string><key>rotated</key><true/>"
                    "<key>sourceSize</key><string>{14,26}</string></dict>"
                    "<key>b.png</key><dict><key>x</key><integer>5</integer><key>y</key><integer>6</integer>"
                    "<key>width</key><integer>7</integer><key>height</key><real>8.5</real>"
                    "<key>offsetX</key><real>1</real><key>originalWidth</key><integer>9</integer>"
                    "<key>originalHeight</key><integer>10</integer></dict>",
                    "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"));
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.frames.size(), 2u);
    const auto& a = result.frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.rect, Rect(2, 3, 10, 20));
    EXPECT_TRUE(a.rotated);
    EXPECT_EQ(a.offset, Vec2(1.5f, -2));
    EXPECT_EQ(a.originalSize, Size(14, 26));
    const auto& b = result.frames[1];
    EXPECT_EQ(b.rect, Rect(5, 6, 7, 8.5f));
    // This entry has neither a rotated key nor an offsetY, so both fall back to their defaults
    // while offsetX is still read.
    EXPECT_FALSE(b.rotated);
    EXPECT_EQ(b.offset, Vec2(1, 0));
    EXPECT_EQ(b.originalSize, Size(9, 10));
    EXPECT_EQ(result.textureFileName, "sheet.png");
}

TEST(FrameListParserTest, RefusesWhatIsNotAFrameList) {
    // The rows fail at successive depths: the XML itself, the plist root, the frames key, and then
    // the type of its value. The first row holds braces like a frame's, which must not be enough.
    const std::pair<const char*, std::string> cases[] = {
        {"not XML", "{{0,0},{1,1}} this is no XML"},
        {"empty", ""},
        {"XML but no property list", "<html><body/></html>"},
        {"no frames dictionary", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames is not a dictionary", "<plist><dict><key>frames</key><array/></dict></plist>"},
    };
    for (const auto& [what, text] : cases) {
        auto result = parse(text);
        EXPECT_FALSE(result.error.empty()) << what;
        EXPECT_TRUE(result.frames.empty()) << what;
    }
}

TEST(FrameListParserTest, SkipsUnreadableFramesAndKeepsTheRest) {
    // The bad entries lack a height, hold letters, have zero width, have infinite width, or are no
    // dictionary. Common number parsers accept "inf", so a size has to be checked for being finite
    // as well as positive.
    auto result =
        parse(plist("<key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
                    "<key>short.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>"
                    "<key>words.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"
                    "<key>empty.png</key><dict><key>frame</key><string>{{0,0},{0,4}}</string></dict>"
                    "<key>infinite.png</key><dict><key>frame</key><string>{{0,0},{inf,4}}</string></dict>"
                    "<key>bare.png</key><string>not a dictionary</string>"));
    // Skipped entries do not count as an error; they are reported only in skipped.
    EXPECT_TRUE(result.error.empty());
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0].name, "good.png");
    EXPECT_EQ(result.skipped.size(), 5u);
}

using SpriteFrameCacheTest = RenderFixture;

TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureAreRefusedByName) {
    Texture* texture = TextureCache::getInstance().getTexture(savePicture("sheet.png", 32, 16, {}));
    // On the 32 × 16 sheet, inside.png ends at 16 + 16 = 32 and may touch the edge, while wide.png
    // would end at 20 + 16 = 36. turned.png would fit if it were not rotated, so it shows that the
    // sides are swapped before the check.
    writeText(tempFolder / "sheet.plist",
              plist("<key>inside.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string></dict>"
                    "<key>wide.png</key><dict><key>frame</key><string>{{20,0},{16,16}}</string></dict>"
                    "<key>negative.png</key><dict><key>frame</key><string>{{-1,0},{4,4}}</string></dict>"
                    // Turned a quarter it occupies 16 × 24, taller than the sheet.
                    "<key>turned.png</key><dict><key>frame</key><string>{{0,0},{24,16}}</string>"
                    "<key>rotated</key><true/></dict>"));
    LogCapture log(true);
    // The call still succeeds with three of the four frames refused.
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(tempFolder / "sheet.plist", texture));

    SpriteFrame* inside = SpriteFrameCache::getInstance().getSpriteFrameByName("inside.png");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getTexture(), texture);
    EXPECT_EQ(inside->getRect(), Rect(16, 0, 16, 16));
    for (const char* refused : {"wide.png", "negative.png", "turned.png"}) {
        EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName(refused), nullptr) << refused;
        EXPECT_EQ(log.count(refused), 1u) << refused;
    }
    // One mention of the list for each refused frame, so the log tells which list a bad frame came
    // from.
    EXPECT_EQ(log.count("sheet.plist"), 3u);
}

TEST_F(SpriteFrameCacheTest, AListThatIsNotXmlAddsNothing) {
    // A usable texture is passed in, so only the list can be the reason for the failures below.
    Texture* texture = TextureCache::getInstance().getTexture(savePicture("sheet.png", 8, 8, {}));
    writeText(tempFolder / "broken.plist", "\x89PNG this is a picture, not a list");
    LogCapture log(true);
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(tempFolder / "broken.plist", texture));
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(tempFolder / "missing.plist", texture));
    // This counts the whole cache, so the test relies on starting with an empty one.
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameCount(), 0u);
    EXPECT_TRUE(log.contains("broken.plist"));
    EXPECT_TRUE(log.contains("missing.plist"));
}

TEST_F(SpriteFrameCacheTest, WithoutATextureTakesThePictureOfTheSameName) {
    savePicture("sheet.png", 8, 8, {});
    writeText(tempFolder / "sheet.plist",
              plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"));
    // The list names no texture file, so the picture is found by exchanging the list's extension:
    // sheet.plist leads to sheet.png beside it.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(tempFolder / "sheet.plist"));
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    // The frame must share the texture cache's object for that path instead of holding a second
    // copy of the picture.
    EXPECT_EQ(frame->getTexture(), TextureCache::getInstance().getCachedTexture(tempFolder / "sheet.png"));
}

}  // namespace

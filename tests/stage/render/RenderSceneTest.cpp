#include <gtest/gtest.h>

#include <functional>

#include "stage/core/ColorLayer.h"
#include "stage/render/Label.h"
#include "stage/render/Sprite.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

// A 64 × 16 sheet: a red square, a square yellow above blue, a white square, and a
// 16 × 8 picture (red left, blue right) stored turned a quarter clockwise.
const char* kSheetList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>red.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>
    <key>updown.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string><key>rotated</key><false/></dict>
    <key>white.png</key><dict><key>x</key><integer>32</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>16</integer><key>height</key><integer>16</integer></dict>
    <key>turned.png</key><dict><key>frame</key><string>{{48,0},{16,8}}</string><key>rotated</key><true/></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

// What one pixel of the frame should show.
struct Probe {
    // Printed when the check fails, to tell which of the probes it was.
    const char* what;
    // Pixels of the frame counted from its top left corner, not design units.
    int x, y;
    Color4B expected;
};

// Adds the shared sheet and a shortcut for placing its frames. The view, the temporary folder and
// the colours come from RenderFixture.
class RenderSceneTest : public RenderFixture {
protected:
    // Writes the picture and its frame list into the temporary folder, loads the picture through
    // the cache and registers the frames by name. It must run before addSprite, which finds frames
    // by those names alone.
    void loadSheet() {
        // The turned picture is 16 × 8 when upright but takes 8 × 16 here, columns 48 to 55:
        // turned clockwise, its red left half comes on top and its blue right half below. Columns
        // 56 to 63 stay transparent.
        std::string picture = savePicture("sheet.png", 64, 16,
                                          {{{0, 0, 16, 16}, kRed},
                                           {{16, 0, 16, 8}, kYellow},
                                           {{16, 8, 16, 8}, kBlue},
                                           {{32, 0, 16, 16}, kWhite},
                                           {{48, 0, 8, 8}, kRed},
                                           {{48, 8, 8, 8}, kBlue}});
        writeText(tempFolder / "sheet.plist", kSheetList);
        Texture* texture = TextureCache::getInstance().getTexture(picture);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(tempFolder / "sheet.plist", texture));
    }

    // Puts the middle of the frame at the given position in the parent's coordinates. A negative
    // scale mirrors the picture along that axis. The parent takes the sprite; the returned pointer
    // is for later changes.
    Sprite* addSprite(Node* parent, const std::string& frame, Vec2 position, float scaleX, float scaleY) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        // EXPECT, because ASSERT leaves the function without a value and so works only in
        // functions returning void.
        EXPECT_NE(sprite, nullptr) << frame;
        sprite->setPosition(position);
        sprite->setScale(scaleX, scaleY);
        parent->addChild(sprite);
        return sprite;
    }
};

// Design point (x, y) lands on pixel (x / 2, (720 - y) / 2) of a 640 × 360 frame.
TEST_F(RenderSceneTest, ColourLayerSpritesMirroredSpriteAndLabelLandWhereTheyBelong) {
    useView(640, 360);
    loadSheet();
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 255, 0}, 255));
    // 16 units scaled by 4 make 64, so the sprite spans design 168 to 232 both ways: columns 84 to
    // 115 and rows 244 to 275. The probe at column 82 lies just outside.
    addSprite(scene, "red.png", {200, 200}, 4, 4);
    addSprite(scene, "updown.png", {400, 400}, 4, 4);
    // The negative vertical scale turns the picture upside down, so blue comes above yellow.
    addSprite(scene, "updown.png", {600, 400}, 4, -4);
    Sprite* tinted = addSprite(scene, "white.png", {800, 200}, 4, 4);
    // The tint multiplies the white texels to pure red. Opacity 128 then leaves 127/255 of the
    // green behind: 255 · 128/255 = 128 red and 255 · 127/255 = 127 green.
    tinted->setColor(Color3B{255, 0, 0});
    tinted->setOpacity(128);
    addSprite(scene, "turned.png", {1000, 200}, 4, 4);
    // Turning back and mirroring have to combine: the picture is set upright first in effect, then
    // swapped left to right, so blue ends up on the left.
    addSprite(scene, "turned.png", {1000, 400}, -4, 4);
    ColorLayer* veil = ColorLayer::create(Color3B{255, 255, 255}, 128);
    veil->setContentSize(Size(40, 40));
    // A layer is placed by its lower left corner, unlike the sprites. This one covers design x 40
    // to 80 and y 600 to 640, which is columns 20 to 39 and rows 40 to 59, with the probe in its
    // middle.
    veil->setPosition(40, 600);
    scene->addChild(veil);
    Label* label = Label::createWithSystemFont("Hi", "Arial", 60);
    ASSERT_NE(label, nullptr);
    label->setPosition(640, 600);
    scene->addChild(label);
    step();

    // The probes inside pictures keep clear of the edges, where sampling might mix neighbours. The
    // upright sprite, for example, fills rows 144 to 175 with its colour change at row 160, and is
    // read at 152 and 168.
    const Probe probes[] = {
        {"background", 20, 20, kGreen},
        {"red sprite", 100, 260, kRed},
        {"just left of the red sprite", 82, 260, kGreen},
        {"upright sprite, top half", 200, 152, kYellow},
        {"upright sprite, bottom half", 200, 168, kBlue},
        {"mirrored sprite, top half", 300, 152, kBlue},
        {"mirrored sprite, bottom half", 300, 168, kYellow},
        {"half-opaque red tint over green", 400, 260, {128, 127, 0, 255}},
        {"turned picture, left half", 492, 260, kRed},
        {"turned picture, right half", 508, 260, kBlue},
        {"turned picture mirrored left to right, left half", 492, 160, kBlue},
        {"turned picture mirrored left to right, right half", 508, 160, kRed},
        {"half-opaque white layer over green", 30, 50, {128, 255, 128, 255}},
        {"beside the label", 320, 40, kGreen},
    };
    for (const Probe& probe : probes) {
        // The tolerance has to be passed although near has a default for it, since the macro calls
        // near with exactly the arguments listed. On failure it prints both colours through their
        // stream operator.
        EXPECT_PRED3(near, pixel(probe.x, probe.y), probe.expected, 3) << probe.what;
    }

    // The label's glyphs: white pixels inside its box, none of them outside it.
    Rect box = label->getBoundingBox();
    // An empty or tiny box would leave the loop below with next to nothing to count, so the size
    // is settled first.
    ASSERT_GT(box.size.width, 30);
    ASSERT_GT(box.size.height, 40);
    int whiteInside = 0;
    // The flip swaps the ends: the top of the box, getMaxY, gives the first row and its bottom,
    // getMinY, the last. Halving turns design units into pixels.
    for (int y = int((720 - box.getMaxY()) / 2); y < int((720 - box.getMinY()) / 2); ++y) {
        for (int x = int(box.getMinX() / 2); x < int(box.getMaxX() / 2); ++x) {
            // Smoothed glyph edges mix white with the green behind them. A tolerance of 40 still
            // counts a pixel whose red and blue have dropped to 215, but not the plain background,
            // where both are 0.
            if (near(pixel(x, y), kWhite, 40)) ++whiteInside;
        }
    }
    EXPECT_GT(whiteInside, 40);
}

// Counts calls to see how quads are batched. Neighbours in drawing order that use one texture go
// out together, so the order in which nodes are added decides the number.
TEST_F(RenderSceneTest, QuadsSharingATextureGoOutInOneCall) {
    useView(320, 180);
    loadSheet();
    Scene* scene = runScene();
    for (float x : {100.f, 200.f, 300.f}) addSprite(scene, "red.png", {x, 100}, 1, 1);
    step();
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 1);

    // A plain-colour quad between them breaks the run.
    ColorLayer* layer = ColorLayer::create(Color3B{0, 0, 0}, 255);
    layer->setContentSize(Size(10, 10));
    scene->addChild(layer);
    addSprite(scene, "red.png", {400, 100}, 1, 1);
    step();
    // Three runs: the first three sprites, the layer, and the last sprite, which uses the same
    // sheet but no longer follows a quad drawn from it.
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 3);
}

// What lies wholly outside the clip never reaches SDL, mirrored or not, and breaks no run.
TEST_F(RenderSceneTest, QuadsOutsideTheClipAreLeftOut) {
    useView(320, 180);
    loadSheet();
    Scene* scene = runScene();
    addSprite(scene, "red.png", {100, 100}, 1, 1);
    // Mirrored both ways, so its corners come in reverse order, and the outside check has to hold
    // for them as well. It spans x -108 to -92, wholly left of the frame.
    addSprite(scene, "updown.png", {-100, 100}, -1, -1);
    ColorLayer* below = ColorLayer::create(Color3B{0, 0, 0}, 255);
    below->setContentSize(Size(10, 10));
    // Spans y -50 to -40, wholly below the frame. If it were drawn, it would part the two red
    // sprites and the count would be 3 instead of 1.
    below->setPosition(300, -50);
    scene->addChild(below);
    addSprite(scene, "red.png", {300, 100}, 1, 1);
    step();
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 1);
}

// A node that limits its children to a design rectangle, as a scrolling list does.
class ClippingNode : public Node {
public:
    // Returns the node autoreleased; the tests attach it to a parent at once and never delete it.
    static ClippingNode* create(const Rect& clip) {
        auto* node = new ClippingNode();
        node->clip = clip;
        node->autorelease();
        return node;
    }
    // Pushes the clip before the children are drawn and pops it after, so it holds for the whole
    // subtree and not for siblings drawn later. Each push needs its pop, or the clip would go on
    // limiting the rest of the frame.
    void visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity) override {
        canvas.pushClip(clip);
        Node::visit(canvas, parentToWorld, parentOpacity);
        canvas.popClip();
    }

private:
    // In design coordinates: it is pushed as it stands, without parentToWorld, so moving the node
    // does not move its clip.
    Rect clip;
};

TEST_F(RenderSceneTest, ClipsLimitDrawingAndNestedClipsIntersect) {
    useView(640, 360);
    Scene* scene = runScene();
    ClippingNode* outer = ClippingNode::create(Rect(0, 0, 640, 720));
    // The outer clip covers columns 0 to 319 of the frame, the inner one columns 160 to 479 of the
    // lower half. Only columns 160 to 319 of rows 180 to 359 belong to both, and there alone may
    // white show. Each blue probe breaks just one of the bounds.
    ClippingNode* inner = ClippingNode::create(Rect(320, 0, 640, 360));
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(ColorLayer::create(Color3B{255, 255, 255}, 255));
    // Added last, but its order of -1 puts it behind the clipped white. It lies outside the
    // clipping nodes and so fills the whole frame.
    scene->addChild(ColorLayer::create(Color3B{0, 0, 255}, 255), -1);
    step();

    EXPECT_PRED3(near, pixel(250, 300), kWhite, 0) << "inside both clips";
    EXPECT_PRED3(near, pixel(100, 300), kBlue, 0) << "left of the inner clip";
    EXPECT_PRED3(near, pixel(250, 100), kBlue, 0) << "above the inner clip";
    EXPECT_PRED3(near, pixel(400, 300), kBlue, 0) << "right of the outer clip";
}

// Frames of other shapes: the design area scaled uniformly and centred, the rest black,
// even where a node reaches beyond the design area.
TEST_F(RenderSceneTest, ShowAllLeavesEmptyBlackStrips) {
    // One frame shape, with pixels that must be white in the shown area and black in the strips.
    struct Case {
        const char* shape;
        int width, height;
        std::vector<std::pair<int, int>> inside, strips;
    };
    // The smaller of the two ratios sets the scale. For 800 × 600 these are 800/1280 = 0.625 and
    // 600/720 = 0.83, so 0.625 is used and 720 · 0.625 = 450 rows are shown. The outermost probes
    // sit within three pixels of the border on either side.
    const Case cases[] = {
        // 800 × 450 shown, 75 rows of strip above and below.
        {"4:3", 800, 600, {{400, 300}, {1, 76}, {798, 523}}, {{400, 10}, {400, 73}, {400, 527}, {400, 590}}},
        // 1600 × 900 shown, 175 columns of strip left and right.
        {"19.5:9", 1950, 900, {{975, 450}, {176, 1}, {1773, 898}}, {{10, 450}, {173, 450}, {1777, 450}, {1940, 10}}},
    };
    for (const Case& c : cases) {
        useView(c.width, c.height);
        Scene* scene = runScene();
        scene->addChild(ColorLayer::create(Color3B{255, 255, 255}, 255));
        ColorLayer* overhang = ColorLayer::create(Color3B{255, 255, 255}, 255);
        // Reaches 200 units beyond the design area on all four sides. That is 125 pixels in the
        // first case and 250 in the second, more than the strips of 75 and 175, so without
        // clipping it would paint them white.
        overhang->setContentSize(Size(1680, 1120));
        overhang->setPosition(-200, -200);
        scene->addChild(overhang);
        step();
        for (auto [x, y] : c.inside) EXPECT_PRED3(near, pixel(x, y), kWhite, 0) << c.shape << " at " << x << "," << y;
        for (auto [x, y] : c.strips) EXPECT_PRED3(near, pixel(x, y), kBlack, 0) << c.shape << " at " << x << "," << y;
    }
}

// Frames after the first redraw only where they differ from the one before: after each
// change, the frame must hold the very pixels a new view drawing the scene whole gives.
// The quads are drawn pixel for pixel, scaled, mirrored, turned, tinted, half opaque and
// clipped, from a sheet whose height does not divide evenly.
TEST_F(RenderSceneTest, RedrawingWhatChangedGivesTheWholeFramesPixels) {
    OffscreenView& kept = useView(320, 180);
    manager().setDesignResolution(Size(320, 180), ResolutionPolicy::ShowAll);
    loadSheet();
    RefPtr<Texture> odd = Texture::createWithSurface(
        makePicture(16, 37, {{{0, 0, 16, 12}, kBlue}, {{0, 12, 8, 25}, kYellow}, {{8, 12, 8, 25}, {255, 0, 0, 128}}}));
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 90, 0}, 255));
    Sprite* plain = addSprite(scene, "red.png", {40, 40}, 1, 1);
    Sprite* scaled = addSprite(scene, "updown.png", {70, 50}, 1.5f, 1.5f);
    Sprite* mirrored = addSprite(scene, "updown.png", {110, 50}, -1, -1);
    Sprite* turned = addSprite(scene, "turned.png", {150, 50}, 1, 1);
    Sprite* oddOne = Sprite::createWithTexture(odd.get(), Rect(0, 3, 16, 21));
    oddOne->setPosition(200, 60.5f);
    scene->addChild(oddOne);
    ClippingNode* clip = ClippingNode::create(Rect(220, 20, 60, 60));
    scene->addChild(clip);
    Sprite* clipped = addSprite(clip, "white.png", {225, 30}, 2, 2);
    step();

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"a sprite moved by a pixel", [&] { plain->setPositionX(41); }},
        {"a sprite moved onto a scaled one", [&] { plain->setPosition(66, 44); }},
        {"a scaled sprite moved half a pixel", [&] { scaled->setPositionX(70.5f); }},
        {"a mirrored sprite tinted",
         [&] {
             mirrored->setColor(Color3B{255, 128, 0});
         }},
        {"a turned sprite half opaque", [&] { turned->setOpacity(128); }},
        {"another picture of the odd sheet",
         [&] { oddOne->setSpriteFrame(SpriteFrame::create(odd.get(), Rect(0, 7, 16, 24))); }},
        {"a clipped sprite moved across its clip's edge", [&] { clipped->setPosition(270, 70); }},
        {"a sprite moved partly out of the frame", [&] { plain->setPosition(318, 178); }},
    };
    for (const Change& change : changes) {
        change.make();
        step();
        const int drawCalls = kept.getRenderer().getDrawCallCount();
        auto whole = OffscreenView::create(320, 180);
        manager().setView(whole.get());
        step(1, 0);
        int differing = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) differing += !(kept.readPixel(x, y) == whole->readPixel(x, y));
        EXPECT_EQ(differing, 0) << change.what;
        EXPECT_LT(drawCalls, whole->getRenderer().getDrawCallCount()) << change.what << ": only what changed is drawn";
        manager().setView(&kept);
    }
}

// The software renderer copies what is wholly opaque instead of blending it and leaves
// out what is wholly transparent: pixels that are neither, however few and wherever on
// the picture, must still blend, and the parts must land where the whole would.
TEST_F(RenderSceneTest, OpaquePartsCopyAndTheRestStillBlends) {
    useView(320, 180);
    manager().setDesignResolution(Size(320, 180), ResolutionPolicy::ShowAll);
    // Blocks are written in order and replace what is there, without blending. The single
    // half-transparent texel therefore has to come after the white block it sits in. That block is
    // 7 wide, which leaves column 15 transparent beside the red picture.
    RefPtr<Texture> sheet = Texture::createWithSurface(makePicture(32, 8,
                                                                   {{{0, 0, 8, 8}, kBlue},
                                                                    {{8, 0, 7, 8}, kWhite},
                                                                    {{8, 0, 1, 1}, {255, 255, 255, 128}},
                                                                    {{16, 0, 8, 8}, kRed},
                                                                    {{24, 0, 4, 4}, kYellow},
                                                                    {{24, 4, 8, 4}, kYellow}}));
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 255, 0}, 255));
    // Each 8 × 8 picture drawn 1:1 with its top left at pixel (x, 20).
    for (float x : {10.f, 30.f, 50.f, 70.f}) {
        // Steps through the sheet 8 columns at a time: x = 10, 30, 50, 70 give columns 0, 8, 16,
        // 24.
        Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect((x - 10) / 20 * 8, 0, 8, 8));
        // The middle of an 8 × 8 picture whose top left is at (x, 20): 180 - 20 - 4 = 156.
        sprite->setPosition(x + 4, 156);
        scene->addChild(sprite);
    }
    step();

    const Probe probes[] = {
        {"an opaque picture", 13, 23, kBlue},
        {"its last column, beside the next picture", 17, 23, kBlue},
        {"a half-transparent pixel of the next", 30, 20, {128, 255, 128, 255}},
        {"an opaque pixel beside it", 31, 20, kWhite},
        {"its transparent last column", 37, 23, kGreen},
        {"a picture beside a transparent column on the sheet", 50, 27, kRed},
        {"a picture with a transparent corner, its first column", 70, 21, kYellow},
        {"beside the corner", 73, 21, kYellow},
        {"below the corner", 75, 24, kYellow},
        {"in the corner", 75, 21, kGreen},
    };
    for (const Probe& probe : probes) EXPECT_PRED3(near, pixel(probe.x, probe.y), probe.expected, 3) << probe.what;
}

// SDL blends with MMX on x86 and rounds otherwise on arm64: a picture drawn 1:1 is blended
// by our own code, to x86's pixels, alpha included, on either.
TEST_F(RenderSceneTest, AHalfTransparentPictureBlendsToTheSamePixelEverywhere) {
    useView(320, 180);
    manager().setDesignResolution(Size(320, 180), ResolutionPolicy::ShowAll);
    RefPtr<Texture> picture = Texture::createWithSurface(makePicture(8, 8, {{{0, 0, 8, 8}, {255, 255, 255, 128}}}));
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 255, 0}, 255));
    Sprite* sprite = Sprite::createWithTexture(picture.get());
    sprite->setPosition(14, 156);
    scene->addChild(sprite);
    step();

    EXPECT_PRED3(near, pixel(13, 23), (Color4B{127, 253, 127, 253}), 0);
}

// The software renderer reads whole texels, cutting texture coordinates down: a picture
// at a row that rounding puts a hair below its edge must still show its own rows.
TEST_F(RenderSceneTest, APictureOnASheetOfUnevenHeightShowsItsOwnRows) {
    useView(320, 180);
    manager().setDesignResolution(Size(320, 180), ResolutionPolicy::ShowAll);
    // 7 / 23 times 23 comes out a hair below 7 in floats.
    RefPtr<Texture> sheet = Texture::createWithSurface(
        makePicture(16, 23, {{{0, 0, 16, 7}, kRed}, {{0, 7, 16, 7}, kBlue}, {{0, 14, 16, 9}, kYellow}}));
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect(0, 7, 16, 7));
    // The half unit puts the 7 rows on whole pixels: 100.5 ± 3.5 gives 97 to 104, which is rows 76
    // to 82 of the frame. Cutting the coordinate down to texel row 6 would show red at row 76.
    sprite->setPosition(100, 100.5f);
    scene->addChild(sprite);
    step();

    EXPECT_PRED3(near, pixel(100, 75), kBlack, 0) << "above it";
    EXPECT_PRED3(near, pixel(100, 76), kBlue, 0) << "its top row";
    EXPECT_PRED3(near, pixel(100, 82), kBlue, 0) << "its bottom row";
    EXPECT_PRED3(near, pixel(100, 83), kBlack, 0) << "below it";
}

// SDL's software renderer turns geometry into texels in floating point, which its arm64
// build rounds otherwise than its x86 one: a band one texel high drawn that way read the
// wrong row, or none, there. Each row of this tall sheet has a colour of its own.
TEST_F(RenderSceneTest, EveryRowOfATallSheetDrawnAloneShowsThatRow) {
    useView(320, 180);
    manager().setDesignResolution(Size(320, 180), ResolutionPolicy::ShowAll);
    constexpr int kRows = 1610, kDrawn = 640;
    std::vector<Block> rows;
    auto colourOf = [](int row) { return Color4B{uint8_t(row & 255), uint8_t(row >> 8), 77, 255}; };
    for (int row = 0; row < kRows; ++row) rows.push_back({{0, row, 4, 1}, colourOf(row)});
    RefPtr<Texture> sheet = Texture::createWithSurface(makePicture(4, kRows, rows));
    Scene* scene = runScene();
    // The first and the last 320 rows, each 1:1 with its top left at (5i mod 320, 2 (5i div 320)).
    auto rowAt = [](int i) { return i < kDrawn / 2 ? i : kRows - kDrawn + i; };
    auto placeOf = [](int i) { return SDL_Point{i * 5 % 320, i * 5 / 320 * 2}; };
    for (int i = 0; i < kDrawn; ++i) {
        Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect(0, float(rowAt(i)), 4, 1));
        const SDL_Point at = placeOf(i);
        sprite->setPosition(float(at.x) + 2, 180 - float(at.y) - 0.5f);
        scene->addChild(sprite);
    }
    step();

    for (int i = 0; i < kDrawn; ++i) {
        const SDL_Point at = placeOf(i);
        EXPECT_PRED3(near, pixel(at.x + 3, at.y), colourOf(rowAt(i)), 0) << "row " << rowAt(i);
    }
}

// Covers both ways to a file: savePng writes the frame just drawn, while requestScreenshot leaves
// a request that the next step fulfils.
TEST_F(RenderSceneTest, SavesTheFrameAsPng) {
    useView(320, 180);
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 0, 255}, 255));
    step();
    ASSERT_TRUE(view->savePng(tempFolder / "frame.png"));
    view->requestScreenshot(tempFolder / "requested.png");
    step();
    for (const char* name : {"frame.png", "requested.png"}) {
        SDL_Surface* saved = IMG_Load((tempFolder / name).c_str());
        ASSERT_NE(saved, nullptr) << name;
        EXPECT_EQ(saved->w, 320);
        EXPECT_EQ(saved->h, 180);
        Uint8 r, g, b;
        // The first pixel is the top left one. SDL_GetRGB reads the channels through the surface's
        // own format, so their order in the file does not matter.
        SDL_GetRGB(static_cast<Uint32*>(saved->pixels)[0], saved->format, &r, &g, &b);
        EXPECT_EQ(b, 255) << name;
        SDL_FreeSurface(saved);
    }
    EXPECT_FALSE(view->hasPendingScreenshots());
}

}  // namespace

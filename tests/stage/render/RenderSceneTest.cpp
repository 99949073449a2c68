#include <gtest/gtest.h>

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

class RenderSceneTest : public RenderFixture {
protected:
    void loadSheet() {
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

    Sprite* addSprite(Node* parent, const std::string& frame, Vec2 position, float scaleX, float scaleY) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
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
    addSprite(scene, "red.png", {200, 200}, 4, 4);
    addSprite(scene, "updown.png", {400, 400}, 4, 4);
    addSprite(scene, "updown.png", {600, 400}, 4, -4);
    Sprite* tinted = addSprite(scene, "white.png", {800, 200}, 4, 4);
    tinted->setColor(Color3B{255, 0, 0});
    tinted->setOpacity(128);
    addSprite(scene, "turned.png", {1000, 200}, 4, 4);
    addSprite(scene, "turned.png", {1000, 400}, -4, 4);
    ColorLayer* veil = ColorLayer::create(Color3B{255, 255, 255}, 128);
    veil->setContentSize(Size(40, 40));
    veil->setPosition(40, 600);
    scene->addChild(veil);
    Label* label = Label::createWithSystemFont("Hi", "Arial", 60);
    ASSERT_NE(label, nullptr);
    label->setPosition(640, 600);
    scene->addChild(label);
    step();

    struct Probe {
        const char* what;
        int x, y;
        Color4B expected;
    };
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
        EXPECT_PRED3(near, pixel(probe.x, probe.y), probe.expected, 3) << probe.what;
    }

    // The label's glyphs: white pixels inside its box, none of them outside it.
    Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 30);
    ASSERT_GT(box.size.height, 40);
    int whiteInside = 0;
    for (int y = int((720 - box.getMaxY()) / 2); y < int((720 - box.getMinY()) / 2); ++y) {
        for (int x = int(box.getMinX() / 2); x < int(box.getMaxX() / 2); ++x) {
            if (near(pixel(x, y), kWhite, 40)) ++whiteInside;
        }
    }
    EXPECT_GT(whiteInside, 40);
}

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
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 3);
}

// What lies wholly outside the clip never reaches SDL, mirrored or not, and breaks no run.
TEST_F(RenderSceneTest, QuadsOutsideTheClipAreLeftOut) {
    useView(320, 180);
    loadSheet();
    Scene* scene = runScene();
    addSprite(scene, "red.png", {100, 100}, 1, 1);
    addSprite(scene, "updown.png", {-100, 100}, -1, -1);
    ColorLayer* below = ColorLayer::create(Color3B{0, 0, 0}, 255);
    below->setContentSize(Size(10, 10));
    below->setPosition(300, -50);
    scene->addChild(below);
    addSprite(scene, "red.png", {300, 100}, 1, 1);
    step();
    EXPECT_EQ(view->getRenderer().getDrawCallCount(), 1);
}

// A node that limits its children to a design rectangle, as a scrolling list does.
class ClippingNode : public Node {
public:
    static ClippingNode* create(const Rect& clip) {
        auto* node = new ClippingNode();
        node->clip = clip;
        node->autorelease();
        return node;
    }
    void visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity) override {
        canvas.pushClip(clip);
        Node::visit(canvas, parentToWorld, parentOpacity);
        canvas.popClip();
    }

private:
    Rect clip;
};

TEST_F(RenderSceneTest, ClipsLimitDrawingAndNestedClipsIntersect) {
    useView(640, 360);
    Scene* scene = runScene();
    ClippingNode* outer = ClippingNode::create(Rect(0, 0, 640, 720));
    ClippingNode* inner = ClippingNode::create(Rect(320, 0, 640, 360));
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(ColorLayer::create(Color3B{255, 255, 255}, 255));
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
    struct Case {
        const char* shape;
        int width, height;
        std::vector<std::pair<int, int>> inside, strips;
    };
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
        overhang->setContentSize(Size(1680, 1120));
        overhang->setPosition(-200, -200);
        scene->addChild(overhang);
        step();
        for (auto [x, y] : c.inside) EXPECT_PRED3(near, pixel(x, y), kWhite, 0) << c.shape << " at " << x << "," << y;
        for (auto [x, y] : c.strips) EXPECT_PRED3(near, pixel(x, y), kBlack, 0) << c.shape << " at " << x << "," << y;
    }
}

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
        SDL_GetRGB(static_cast<Uint32*>(saved->pixels)[0], saved->format, &r, &g, &b);
        EXPECT_EQ(b, 255) << name;
        SDL_FreeSurface(saved);
    }
    EXPECT_FALSE(view->hasPendingScreenshots());
}

}  // namespace

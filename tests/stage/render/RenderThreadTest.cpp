// Frames are rasterised on the view's own thread: what the main thread reads back and
// what it lets go must be safe against the frame still being drawn.
#include <gtest/gtest.h>

#include "stage/core/ColorLayer.h"
#include "stage/render/Sprite.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

class RenderThreadTest : public RenderFixture {};

// Each frame changes the colour, so a read that did not wait would see the one before.
TEST_F(RenderThreadTest, EachFrameShowsOnceItsDrawingIsWaitedFor) {
    useView(64, 36);
    Scene* scene = runScene();
    ColorLayer* layer = ColorLayer::create(Color3B{255, 0, 0}, 255);
    scene->addChild(layer);
    for (Color3B colour : {Color3B{255, 0, 0}, Color3B{0, 255, 0}, Color3B{0, 0, 255}}) {
        layer->setColor(colour);
        step();
        view->waitForFrame();
        EXPECT_PRED3(near, pixel(32, 18), (Color4B{colour.r, colour.g, colour.b, 255}), 0);
    }
}

// The texture is dropped by the scene while the frame drawing it may still be on the
// render thread; the frame keeps it alive, and the main thread frees it only after.
TEST_F(RenderThreadTest, ATextureLetGoWhileItsFrameIsInFlightIsFreedAfterIt) {
    useView(64, 36);
    Texture::setKeepsPixels(false);
    std::string path = savePicture("white.png", 8, 8, {{{0, 0, 8, 8}, kWhite}});
    Scene* scene = runScene();
    scene->addChild(ColorLayer::create(Color3B{0, 0, 255}, 255));
    RefPtr<Texture> texture = Texture::createWithFile(path);
    ASSERT_TRUE(texture);
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(640, 360);
    sprite->setScale(100);
    scene->addChild(sprite);
    step();
    EXPECT_EQ(texture->getReferenceCount(), 3u) << "this test's, the sprite's and the submitted frame's";
    sprite->removeFromParent();
    step();
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the next frame let go of the last one's";
    sprite = Sprite::createWithTexture(texture.get());
    scene->addChild(sprite);
    step();
    sprite->removeFromParent();
    texture = nullptr;
    step(2);
    Texture::setKeepsPixels(true);
    EXPECT_PRED3(near, pixel(32, 18), kBlue, 0);
}

}  // namespace

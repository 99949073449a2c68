// Frames are rasterised on the view's own thread: what the main thread reads back and
// what it lets go must be safe against the frame still being drawn.
#include <gtest/gtest.h>

#include <memory>

#include "stage/core/ColorLayer.h"
#include "stage/render/OffscreenView.h"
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

// Two views draw one picture on their own threads, frames overlapping: each renderer
// makes and keeps its own upload, and a picture that gives up its pixels after one
// upload is decoded again for the other, under the picture's lock.
TEST_F(RenderThreadTest, TwoViewsDrawOnePictureOnTheirThreadsAtOnce) {
    std::string path = savePicture("shared.png", 8, 8, {{{0, 0, 8, 8}, kWhite}});
    std::unique_ptr<OffscreenView> other = OffscreenView::create(64, 36);
    ASSERT_TRUE(other);
    useView(64, 36);
    Texture::setKeepsPixels(false);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithFile(path));
    ASSERT_TRUE(sprite);
    sprite->setPosition(640, 360);
    sprite->setScale(100);
    scene->addChild(sprite);
    for (int frame = 0; frame < 20; ++frame) {
        manager().setView(frame % 2 ? other.get() : view.get());
        step();
    }
    view->waitForFrame();
    other->waitForFrame();
    Texture::setKeepsPixels(true);
    EXPECT_PRED3(near, pixel(32, 18), kWhite, 0);
    EXPECT_PRED3(near, other->readPixel(32, 18), kWhite, 0);
    manager().setView(view.get());
}

}  // namespace

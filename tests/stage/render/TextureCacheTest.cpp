/*
 * Saves small pictures to a temporary folder and follows them through the texture cache: decoded
 * on the first request, shared on the next, uploaded for a renderer, dropped on removal. An
 * asynchronous load needs two calls in order, waitForAsyncLoads and then a step, because the
 * completions run in the frame and not in the wait. Whether textures keep their pixels is set on
 * the class rather than on one texture, so tests that turn it off turn it on again before they
 * end. The JPEG test goes round the cache and compares the decoder with SDL_image directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "stage/core/RefPtr.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/JpegDecoder.h"
#include "stage/render/OffscreenView.h"
#include "tests/stage/render/RenderFixture.h"

using namespace stage;

namespace {

using TextureCacheTest = RenderFixture;

TEST_F(TextureCacheTest, SameFileGivesTheSameTextureWithItsPixels) {
    std::string path = savePicture("two.png", 2, 1, {{{1, 0, 1, 1}, kBlue}});
    Texture* first = TextureCache::getInstance().getTexture(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTexture(path), first);
    EXPECT_EQ(first->getPixelsWide(), 2);
    EXPECT_EQ(first->getPixelsHigh(), 1);
    // One row of two RGBA pixels, four bytes each: byte 3 is the left pixel's alpha, and bytes 4
    // to 7 are the right pixel, so 6 is its blue and 7 its alpha.
    const auto* pixels = static_cast<const uint8_t*>(first->getSurface()->pixels);
    EXPECT_EQ(pixels[3], 0) << "left pixel transparent";
    EXPECT_EQ(pixels[6], 255) << "right pixel blue";
    EXPECT_EQ(pixels[7], 255) << "right pixel opaque";
}

// The desktop program draws through one renderer and lets pictures give up their own
// pixels once uploaded; a second renderer still gets the picture, decoded again.
TEST_F(TextureCacheTest, PixelsGivenUpAfterUploadAreDecodedAgainForAnotherRenderer) {
    std::string path = savePicture("given-up.png", 2, 1, {{{1, 0, 1, 1}, kBlue}});
    Texture* texture = TextureCache::getInstance().getTexture(path);
    ASSERT_NE(texture, nullptr);
    // Turned off before the first upload, since it is the upload that lets the surface go.
    Texture::setKeepsPixels(false);
    std::unique_ptr<OffscreenView> first = OffscreenView::create(4, 4);
    std::unique_ptr<OffscreenView> second = OffscreenView::create(4, 4);
    EXPECT_NE(texture->getTextureFor(first->getRenderer()), nullptr);
    EXPECT_EQ(texture->getSurface(), nullptr);
    // An SDL texture belongs to the renderer that made it, so the first view's upload is of no use
    // here. With the surface gone, the pixels have to come from the file once more.
    EXPECT_NE(texture->getTextureFor(second->getRenderer()), nullptr);
    Texture::setKeepsPixels(true);
    EXPECT_EQ(texture->getPixelsWide(), 2);
}

// libjpeg writes RGBA rows itself; they hold what SDL_image's RGB decode of the file holds.
TEST_F(TextureCacheTest, JpegDecodesToTheSamePixelsAsSdlImageAndOpaque) {
    // The blue ends at y 12, in the middle of the 8-pixel JPEG blocks covering 8 to 15, so the
    // compression leaves in-between values around that edge for both decoders to agree on.
    SDL_Surface* picture = makePicture(48, 24, {{{0, 0, 16, 24}, kRed}, {{16, 0, 16, 12}, kBlue}});
    const std::string path = tempFolder / "photo.jpg";
    ASSERT_EQ(IMG_SaveJPG(picture, path.c_str(), 80), 0);
    SDL_FreeSurface(picture);
    SDL_Surface* reference = IMG_Load(path.c_str());
    ASSERT_NE(reference, nullptr);
    // Brings the reference to the byte order the decoder writes. A JPEG has no alpha, so the
    // conversion fills in 255, and the comparison below checks opacity along with colour.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(reference, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(reference);
    SDL_Surface* decoded = JpegDecoder::decode(path);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->format->format, Uint32{SDL_PIXELFORMAT_RGBA32});
    ASSERT_EQ(decoded->w, 48);
    ASSERT_EQ(decoded->h, 24);
    for (int y = 0; y < 24; ++y) {
        // Rows start pitch bytes apart, which may be more than the 48 * 4 = 192 bytes of pixels.
        // Each side is stepped by its own pitch and only the pixel bytes are compared, never the
        // padding.
        const auto* got = static_cast<const uint8_t*>(decoded->pixels) + y * decoded->pitch;
        const auto* want = static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch;
        ASSERT_TRUE(std::equal(got, got + 48 * 4, want)) << "row " << y;
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(decoded);
}

// Loaded ahead, a sheet is uploaded with the next frame though nothing draws it yet, and
// its decoded pixels go then.
TEST_F(TextureCacheTest, AsyncLoadedPictureIsUploadedWithTheNextFrameAndGivesUpItsPixels) {
    std::string path = savePicture("ahead.png", 2, 1, {{{1, 0, 1, 1}, kBlue}});
    OffscreenView& shown = useView(4, 4);
    Texture::setKeepsPixels(false);
    // The completion is handed a bare pointer; storing it in a RefPtr holds the texture through
    // the frames that follow.
    RefPtr<Texture> loaded;
    TextureCache::getInstance().loadTextureAsync(path, [&loaded](Texture* texture) { loaded = texture; });
    TextureCache::getInstance().waitForAsyncLoads();
    // The completion runs within a frame, so loaded stays null until a step has been made.
    step(2);
    // The view draws on its own thread, so the test waits for the drawing to finish before it
    // looks at the surface.
    shown.waitForFrame();
    Texture::setKeepsPixels(true);
    ASSERT_NE(loaded.get(), nullptr);
    EXPECT_EQ(loaded->getSurface(), nullptr);
}

// A picture shown once leaves the cache but stays whole for a sprite still drawing it.
TEST_F(TextureCacheTest, RemovedTextureLeavesTheCacheAndLivesOnWhereHeld) {
    std::string path = savePicture("once.png", 2, 1, {{{1, 0, 1, 1}, kBlue}});
    // This reference is what the texture lives on once the cache has dropped it.
    RefPtr<Texture> held(TextureCache::getInstance().getTexture(path));
    ASSERT_NE(held.get(), nullptr);
    TextureCache::getInstance().removeTexture(path);
    EXPECT_EQ(TextureCache::getInstance().getCachedTexture(path), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 2);
    // While held keeps the old texture alive, a new one cannot be given the same address, so
    // different pointers do mean a different texture.
    EXPECT_NE(TextureCache::getInstance().getTexture(path), held.get()) << "decoded anew when asked again";
}

// Starts three loads whose order of completion is left open, and notes what each completion
// receives. The wait must not run them itself; the step does, on the thread that calls it. Picture
// 2 is 3 pixels wide, so its completion must bring index 2 and width 3.
TEST_F(TextureCacheTest, AsyncLoadsCompleteOnTheMainThreadEachWithItsOwnIndex) {
    // Sizes tell the pictures apart: picture i is (i + 1) pixels wide.
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) paths.push_back(savePicture("p" + std::to_string(i) + ".png", i + 1, 1, {}));

    struct Completion {
        int index;
        int width;
        std::thread::id thread;
    };
    std::vector<Completion> completions;
    for (int i = 0; i < 3; ++i) {
        TextureCache::getInstance().loadTextureAsync(
            paths[static_cast<size_t>(i)], [&completions, i](Texture* texture) {
                // The index is captured by value because the loop has ended by the time this runs.
                // A failed load is noted as -1, which matches no expected width, so it shows as a
                // failed check and not as a null dereference.
                completions.push_back({i, texture ? texture->getPixelsWide() : -1, std::this_thread::get_id()});
            });
    }
    TextureCache::getInstance().waitForAsyncLoads();
    EXPECT_TRUE(completions.empty()) << "completions wait for the next frame";
    step();

    ASSERT_EQ(completions.size(), 3u);
    // Three completions could still be one index twice and another missing; a flag for each index
    // catches that without asking for an order.
    std::vector<bool> seen(3, false);
    for (const Completion& c : completions) {
        EXPECT_EQ(c.width, c.index + 1) << "completion " << c.index << " got another picture";
        EXPECT_EQ(c.thread, std::this_thread::get_id());
        seen[static_cast<size_t>(c.index)] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
    EXPECT_EQ(TextureCache::getInstance().getCachedTexture(paths[2])->getPixelsWide(), 3);
}

// Bad files: each gives a log line naming it and no texture, synchronously and
// asynchronously, and the asynchronous completion is still called.
TEST_F(TextureCacheTest, TruncatedMissingAndNonImageFilesGiveNullAndALogLine) {
    std::string whole = savePicture("whole.png", 64, 64, {{{0, 0, 64, 64}, kRed}});
    std::string truncated = tempFolder / "truncated.png";
    std::filesystem::copy_file(whole, truncated);
    // Half the file still begins as a PNG does, so the failure comes while decoding and not from
    // an unknown format.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(whole) / 2);
    writeText(tempFolder / "text.png", "not a picture at all");
    // The length is given because the fifth byte is zero: built from the bare literal, the string
    // would end after four bytes.
    writeText(tempFolder / "cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    const std::string cases[] = {truncated, tempFolder / "text.png", tempFolder / "cut.jpg", tempFolder / "absent.png"};

    for (const std::string& path : cases) {
        LogCapture log(true);
        EXPECT_EQ(TextureCache::getInstance().getTexture(path), nullptr) << path;
        EXPECT_TRUE(log.contains(std::filesystem::path(path).filename().string())) << path;

        // Cleared so that the line looked for below can only come from the asynchronous load.
        log.clear();
        bool called = false;
        // A non-null marker that is never dereferenced: finding null afterwards shows that the
        // completion itself passed null.
        Texture* result = reinterpret_cast<Texture*>(1);
        TextureCache::getInstance().loadTextureAsync(path, [&](Texture* texture) {
            called = true;
            result = texture;
        });
        TextureCache::getInstance().waitForAsyncLoads();
        // The completion refers to called and result, locals of this turn of the loop, so it has
        // to run before the turn ends.
        step();
        EXPECT_TRUE(called) << path;
        EXPECT_EQ(result, nullptr) << path;
        EXPECT_TRUE(log.contains(std::filesystem::path(path).filename().string())) << path;
    }
    // A failure leaves no entry behind, not even a null one.
    EXPECT_EQ(TextureCache::getInstance().getCachedCount(), 0u);
}

}  // namespace

// The desktop program in a window (SDL's dummy video driver) with an app of the test's
// own: what the window shows before the app is loaded, and the order of the app's start.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/program/DesktopProgram.h"
#include "stage/core/Application.h"
#include "stage/render/Sprite.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

constexpr Size kDesign{320, 180};

// Quarters of four colours: a picture placed, scaled or turned otherwise than the app
// places it shows in the window's pixels.
bool writeQuarters(const std::string& path) {
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, int(kDesign.width), int(kDesign.height), 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 colours[] = {SDL_MapRGB(picture->format, 200, 30, 30), SDL_MapRGB(picture->format, 30, 200, 30),
                              SDL_MapRGB(picture->format, 30, 30, 200), SDL_MapRGB(picture->format, 220, 220, 40)};
    const int halfW = picture->w / 2, halfH = picture->h / 2;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const SDL_Rect rect{quarter % 2 * halfW, quarter / 2 * halfH, halfW, halfH};
        SDL_FillRect(picture, &rect, colours[quarter]);
    }
    const bool saved = IMG_SavePNG(picture, path.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

// RGB only: the window has no alpha to compare.
std::vector<Uint8> rgbOf(SDL_Surface* surface) {
    std::vector<Uint8> rgb;
    if (!surface) return rgb;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) rgb.insert(rgb.end(), row + 4 * x, row + 4 * x + 3);
    }
    SDL_FreeSurface(rgba);
    return rgb;
}

// The one window the program has open.
SDL_Window* programWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 1000 && !found; ++id) found = SDL_GetWindowFromID(id);
    return found;
}

// As a first scene shows its picture: centred on the design area, shown whole.
class PictureApp : public Application {
public:
    PictureApp(std::string pictureName, std::vector<std::string>& callLog)
        : picture(std::move(pictureName)), calls(callLog) {}

    void initSurfaceAttributes() override {
        calls.push_back(SDL_GetRenderer(programWindow()) ? "attributes, window drawn by a renderer"
                                                         : "attributes, window without a renderer");
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("finished launching");
        SceneManager& manager = SceneManager::getInstance();
        manager.setDesignResolution(kDesign, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        if (Sprite* sprite = Sprite::create(picture)) {
            sprite->setPosition(kDesign.width / 2, kDesign.height / 2);
            scene->addChild(sprite);
        }
        manager.runWithScene(scene);
        return true;
    }

private:
    std::string picture;
    std::vector<std::string>& calls;
};

using DesktopProgramTest = StageFixture;

// The window shows the launch picture as the app's first frame will, whatever the
// window's shape, before the app is loaded; the app's surface is made only after its
// attributes hook. A launch picture that cannot be read leaves the window blank and the
// app still runs.
TEST_F(DesktopProgramTest, TheWindowShowsTheAppsFirstFrameBeforeTheAppIsLoaded) {
    const std::filesystem::path folder = tempFolder.getPath();
    const std::string picture = (folder / "first.png").string();
    ASSERT_TRUE(writeQuarters(picture));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    struct Case {
        int width, height;
        std::string launchPicture;
        bool shown;
    };
    const Case cases[] = {
        {320, 180, picture, true},
        {1280, 720, picture, true},
        {800, 600, picture, true},
        {300, 500, picture, true},
        {800, 600, (folder / "none.png").string(), false},
    };
    for (const Case& c : cases) {
        const std::string screenshot = (folder / "app.png").string();
        std::ofstream(folder / "script.txt") << "wait 0.05\nscreenshot app.png\nquit\n";
        desktop::DesktopProgram::Settings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.scriptPath = (folder / "script.txt").string();
        settings.launchPicture = c.launchPicture;
        settings.launchDesignSize = kDesign;
        std::vector<std::string> calls;
        std::vector<Uint8> launchFrame;
        std::optional<PictureApp> app;
        const int result = desktop::DesktopProgram(settings).run([&] {
            calls.push_back("loaded");
            launchFrame = rgbOf(SDL_GetWindowSurface(programWindow()));
            app.emplace(picture, calls);
            return &*app;
        });
        ASSERT_EQ(result, desktop::DesktopProgram::Ok) << c.width << "x" << c.height;
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"loaded", "attributes, window without a renderer", "finished launching"}));
        SDL_Surface* shot = IMG_Load(screenshot.c_str());
        const std::vector<Uint8> appFrame = rgbOf(shot);
        SDL_FreeSurface(shot);
        ASSERT_EQ(appFrame.size(), size_t(c.width) * size_t(c.height) * 3);
        ASSERT_EQ(launchFrame.size(), appFrame.size());
        EXPECT_EQ(launchFrame == appFrame, c.shown) << c.width << "x" << c.height << " " << c.launchPicture;
        std::filesystem::remove(screenshot);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace

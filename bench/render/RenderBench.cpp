// What drawing costs offscreen: a frame of 200 sprites with labels, uploading and
// decoding pictures, and rasterising a label's text; and how long an input event
// waits in the desktop loop before a listener hears it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/program/DesktopLoop.h"
#include "host/desktop/program/InputTranslator.h"
#include "stage/core/ColorLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/render/Label.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/Sprite.h"
#include "stage/render/WindowView.h"

using namespace desktop;
using namespace stage;

namespace {

// A sheet of 16 coloured 64 × 64 cells.
Texture* makeSheet(int side) {
    // Cells are a quarter of the sheet's edge, so they measure 64 pixels when side is 256 and 256
    // pixels when it is 1024.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 16; ++i) {
        // Cells run left to right, then down. With side 256, i = 6 lands in column 2 of row 1, at
        // x 128 and y 64.
        SDL_Rect cell{(i % 4) * side / 4, (i / 4) * side / 4, side / 4, side / 4};
        // The largest product is 15 * 16 = 240, so neither cast to Uint8 wraps, and the 16 cells
        // differ in red and green.
        SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, Uint8(i * 16), Uint8(255 - i * 16), 128, 255));
    }
    // The surface is not freed here: pngDecode later reads it back through getSurface.
    return Texture::createWithSurface(surface, "bench sheet");
}

void frameOfSprites(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool labelled = state.range(1) != 0;
    auto view = OffscreenView::create(1280, 720);
    SceneManager& manager = SceneManager::getInstance();
    // The scene manager is a singleton that the other benchmarks use too, so it is reset before
    // this view and scene go in.
    manager.reset();
    manager.setView(view.get());
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color3B{20, 20, 40}, 255));
    Texture* sheet = makeSheet(256);
    for (int i = 0; i < count; ++i) {
        // Column is i % 4 and row is i / 4 % 4, which repeats after 16 sprites: i = 21 takes the
        // cell at (64, 64), as i = 5 did.
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(float((i % 4) * 64), float((i / 4 % 4) * 64), 64, 64));
        // The remainders scatter the sprites while keeping x within 40 to 1239 and y within 40 to
        // 679, inside the 1280 × 720 view. For i = 20 the position is (60, 140).
        sprite->setPosition(float(40 + (i * 61) % 1200), float(40 + (i * 37) % 640));
        if (i % 2) sprite->setScaleY(-1);
        if (labelled) {
            Label* label = Label::createWithSystemFont("C" + std::to_string(i % 8), "Arial", 24);
            label->setPosition(32, 20);
            sprite->addChild(label);
        }
        scene->addChild(sprite);
    }
    manager.runWithScene(scene);
    // The first frame is stepped before the timed loop, so its one-off work stays out of the
    // figure.
    manager.step(0);
    // A pixel to the side each frame: the renderer redraws only what changed, and here all of it.
    float shift = 1;
    for (auto _ : state) {
        scene->setPositionX(scene->getPositionX() + shift);
        // Flipping the sign moves the scene between two positions, 0 and 1, so it never drifts out
        // of view however many iterations run.
        shift = -shift;
        manager.step(1.0f / 60);
    }
    state.counters["draw_calls"] = view->getRenderer().getDrawCallCount();
    // kIsRate divides the iteration count by the measured time, which turns it into frames per
    // second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The view belongs to this function, so the manager, which outlives it, has to let go of scene
    // and view before returning.
    manager.reset();
    manager.setView(nullptr);
}
BENCHMARK(frameOfSprites)
    ->ArgNames({"sprites", "labels"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond);

void textureUpload(benchmark::State& state) {
    const int side = int(state.range(0));
    auto view = OffscreenView::create(64, 64);
    RefPtr<Texture> texture = makeSheet(side);
    for (auto _ : state) {
        // Invalidating inside the loop keeps a texture from an earlier pass from being reused; the
        // cost of doing so is part of the time.
        texture->invalidateUploads();
        benchmark::DoNotOptimize(texture->getTextureFor(view->getRenderer()));
    }
    // Four bytes a pixel: a side of 256 counts 262,144 bytes per iteration. The cast comes first
    // so the product is computed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}
BENCHMARK(textureUpload)->ArgName("side")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void pngDecode(benchmark::State& state) {
    const int side = int(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() / "glissando-bench-sheet.png").string();
    RefPtr<Texture> sheet = makeSheet(side);
    // The file is written once, before timing starts; the loop then pays for reading and decoding
    // it.
    IMG_SavePNG(sheet->getSurface(), path.c_str());
    for (auto _ : state) {
        SDL_Surface* decoded = Texture::decodeFile(path);
        benchmark::DoNotOptimize(decoded);
        // The decoded surface belongs to the caller. Freeing it here counts towards the time but
        // stops memory growing with the iterations.
        SDL_FreeSurface(decoded);
    }
    std::filesystem::remove(path);
}
BENCHMARK(pngDecode)->ArgName("side")->Arg(1024)->Unit(benchmark::kMillisecond);

void labelRasterise(benchmark::State& state) {
    const char* texts[2][2] = {{"Recording 1", "Recording 2"}, {"我的录音 1", "我的录音 2"}};
    const auto& pair = texts[state.range(0)];
    // Starting from the second text makes the first setString a real change; the loop then
    // alternates, so the label never gets the string it already has.
    RefPtr<Label> label = Label::createWithSystemFont(pair[1], "Arial", 35);
    int i = 0;
    for (auto _ : state) label->setString(pair[i++ % 2]);
}
BENCHMARK(labelRasterise)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Another thread clicks while the loop runs at 60 frames a second; each click's delay is
// from SDL_PushEvent to the listener. Frame-bound delivery would average about 8 ms.
void loopInputDelay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // SDL reads this hint when the video subsystem starts, so it has to come before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    auto window = WindowView::create("bench", 320, 180);
    SceneManager& manager = SceneManager::getInstance();
    manager.reset();
    manager.setView(window.get());
    Scene* scene = Scene::create();
    manager.runWithScene(scene);
    manager.step(0);

    // These two are shared between the clicking thread and the listener, hence atomic. The delays
    // need no lock, as they are read after the loop has returned and the thread has joined.
    std::atomic<int64_t> sentAt{0};
    std::atomic<bool> heard{false};
    std::vector<double> delaysUs;
    auto* listener = TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&) {
        // The division by 1000 yields microseconds where steady_clock ticks in nanoseconds, as it
        // does in libstdc++ and libc++.
        delaysUs.push_back(double(Clock::now().time_since_epoch().count() - sentAt) / 1000);
        heard = true;
    };
    manager.getEventDispatcher().addListener(listener, scene);

    InputTranslator input(*window, manager.getEventDispatcher());
    DesktopLoop loop(*window, input);
    std::thread clicker([&] {
        for (int i = 0; i < 100; ++i) {
            // Pauses run from 3,000 to 8,982 µs in a cycle of seven, so the clicks fall at varying
            // points within a 16.7 ms frame.
            std::this_thread::sleep_for(std::chrono::microseconds(3000 + 997 * (i % 7)));
            SDL_Event press{};
            press.type = SDL_MOUSEBUTTONDOWN;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.x = 160;
            press.button.y = 90;
            // Cleared before the push: clearing it afterwards could wipe out the listener's answer
            // and leave this thread spinning for good.
            heard = false;
            sentAt = Clock::now().time_since_epoch().count();
            SDL_PushEvent(&press);
            while (!heard) std::this_thread::yield();
            SDL_Event release = press;
            release.type = SDL_MOUSEBUTTONUP;
            SDL_PushEvent(&release);
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // Sent after the last click has been heard, so no delay is lost when the loop ends.
        SDL_PushEvent(&quit);
    });
    for (auto _ : state) loop.run();
    clicker.join();

    std::sort(delaysUs.begin(), delaysUs.end());
    // The 100 clicks give 100 sorted delays, so the median is index 50 and the p95 is index 95.
    state.counters["median_us"] = delaysUs[delaysUs.size() / 2];
    state.counters["p95_us"] = delaysUs[delaysUs.size() * 95 / 100];
    state.counters["max_us"] = delaysUs.back();
    manager.reset();
    manager.setView(nullptr);
    // The window goes before the video subsystem it was created on.
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// One iteration, because the clicking thread sends its 100 clicks and a single quit event just
// once.
BENCHMARK(loopInputDelay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

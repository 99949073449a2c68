// What drawing costs offscreen: a frame of 200 sprites with labels, uploading and
// decoding pictures, and rasterising a label's text.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "stage/core/ColorLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/render/Label.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/Sprite.h"

using namespace stage;

namespace {

// A sheet of 16 coloured 64 × 64 cells.
Texture* makeSheet(int side) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 16; ++i) {
        SDL_Rect cell{(i % 4) * side / 4, (i / 4) * side / 4, side / 4, side / 4};
        SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, Uint8(i * 16), Uint8(255 - i * 16), 128, 255));
    }
    return Texture::createWithSurface(surface, "bench sheet");
}

void frameOfSprites(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool labelled = state.range(1) != 0;
    auto view = OffscreenView::create(1280, 720);
    SceneManager& manager = SceneManager::getInstance();
    manager.reset();
    manager.setView(view.get());
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color3B{20, 20, 40}, 255));
    Texture* sheet = makeSheet(256);
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(float((i % 4) * 64), float((i / 4 % 4) * 64), 64, 64));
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
    manager.step(0);
    for (auto _ : state) manager.step(1.0f / 60);
    state.counters["draw_calls"] = view->getRenderer().getDrawCallCount();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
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
        texture->invalidateUploads();
        benchmark::DoNotOptimize(texture->getTextureFor(view->getRenderer()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}
BENCHMARK(textureUpload)->ArgName("side")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void pngDecode(benchmark::State& state) {
    const int side = int(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() / "glissando-bench-sheet.png").string();
    RefPtr<Texture> sheet = makeSheet(side);
    IMG_SavePNG(sheet->getSurface(), path.c_str());
    for (auto _ : state) {
        SDL_Surface* decoded = Texture::decodeFile(path);
        benchmark::DoNotOptimize(decoded);
        SDL_FreeSurface(decoded);
    }
    std::filesystem::remove(path);
}
BENCHMARK(pngDecode)->ArgName("side")->Arg(1024)->Unit(benchmark::kMillisecond);

void labelRasterise(benchmark::State& state) {
    const char* texts[2][2] = {{"Recording 1", "Recording 2"}, {"我的录音 1", "我的录音 2"}};
    const auto& pair = texts[state.range(0)];
    RefPtr<Label> label = Label::createWithSystemFont(pair[1], "Arial", 35);
    int i = 0;
    for (auto _ : state) label->setString(pair[i++ % 2]);
}
BENCHMARK(labelRasterise)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

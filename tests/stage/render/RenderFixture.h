#pragma once
// Offscreen drawing for render tests: a scene manager drawing into a software image,
// and pictures made on the spot from coloured blocks in the test's temporary folder.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/support/StageFixture.h"

struct Block {
    SDL_Rect rect;
    stage::Color4B color;
};

// An RGBA picture of `width` × `height`, transparent but for the blocks.
inline SDL_Surface* makePicture(int width, int height, const std::vector<Block>& blocks) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0);
    for (const Block& block : blocks) {
        SDL_FillRect(surface, &block.rect,
                     SDL_MapRGBA(surface->format, block.color.r, block.color.g, block.color.b, block.color.a));
    }
    return surface;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class RenderFixture : public StageFixture {
protected:
    static constexpr stage::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
        kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

    void TearDown() override {
        manager().setView(nullptr);
        view.reset();
        StageFixture::TearDown();
    }

    // An offscreen frame of this size showing the 1280 × 720 design area.
    stage::OffscreenView& useView(int width, int height) {
        view = stage::OffscreenView::create(width, height);
        manager().setView(view.get());
        manager().setDesignResolution(stage::Size(1280, 720), stage::ResolutionPolicy::ShowAll);
        return *view;
    }

    std::string savePicture(const std::string& name, int width, int height, const std::vector<Block>& blocks) {
        SDL_Surface* surface = makePicture(width, height, blocks);
        IMG_SavePNG(surface, (tempFolder / name).c_str());
        SDL_FreeSurface(surface);
        return tempFolder / name;
    }

    stage::Color4B pixel(int x, int y) const { return view->readPixel(x, y); }

    std::unique_ptr<stage::OffscreenView> view;
};

// Colours compare within a small tolerance: sampling and blending round.
inline bool near(stage::Color4B a, stage::Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

namespace stage {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace stage

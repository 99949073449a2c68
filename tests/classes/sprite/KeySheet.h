#pragma once
// A small key sheet made in memory under the single screen's frame names: white
// pictures 134 x 548, black 82 x 358, each pressed picture cut from its own place so a
// test can tell them apart. Tests and benchmarks use it instead of the real art.
#include <SDL.h>

#include <string>

#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture.h"

namespace keysheet {

inline constexpr float kWhiteWidth = 134, kWhiteHeight = 548;
inline constexpr float kBlackWidth = 82, kBlackHeight = 358;
inline constexpr float kBlackPosY = 190;

inline const stage::Rect kWhiteNormal{0, 0, kWhiteWidth, kWhiteHeight};
inline const stage::Rect kWhitePressed{134, 0, kWhiteWidth, kWhiteHeight};
inline const stage::Rect kBlackNormal{268, 0, kBlackWidth, kBlackHeight};
inline const stage::Rect kBlackPressed{350, 0, kBlackWidth, kBlackHeight};

inline stage::Texture* makeTexture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 548, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 250, 250, 255));
    SDL_Rect black{268, 0, 164, 358};
    SDL_FillRect(surface, &black, SDL_MapRGBA(surface->format, 20, 20, 20, 255));
    return stage::Texture::createWithSurface(surface, "key-fixture");
}

// Frames named "<prefix>w_1.png" ... "<prefix>b_on.png" like the real sheet's.
inline void addFrames(const std::string& prefix = "nor_key_") {
    stage::Texture* texture = makeTexture();
    stage::SpriteFrameCache& cache = stage::SpriteFrameCache::getInstance();
    for (int shape = 1; shape <= 4; ++shape) {
        std::string n = std::to_string(shape);
        cache.addSpriteFrame(stage::SpriteFrame::create(texture, kWhiteNormal), prefix + "w_" + n + ".png");
        cache.addSpriteFrame(stage::SpriteFrame::create(texture, kWhitePressed), prefix + "w_on_" + n + ".png");
    }
    cache.addSpriteFrame(stage::SpriteFrame::create(texture, kBlackNormal), prefix + "b.png");
    cache.addSpriteFrame(stage::SpriteFrame::create(texture, kBlackPressed), prefix + "b_on.png");
}

// The names and height the single screen gives its keyboard.
inline void configure(PianoKeyLayer* layer, const std::string& prefix = "nor_key_") {
    layer->setNormalName1(prefix + "w_2.png");
    layer->setSelectName1(prefix + "w_on_2.png");
    layer->setNormalName2(prefix + "w_3.png");
    layer->setSelectName2(prefix + "w_on_3.png");
    layer->setNormalName3(prefix + "w_1.png");
    layer->setSelectName3(prefix + "w_on_1.png");
    layer->setNormalName4(prefix + "w_4.png");
    layer->setSelectName4(prefix + "w_on_4.png");
    layer->setNormalNameB(prefix + "b.png");
    layer->setSelectNameB(prefix + "b_on.png");
    layer->setBlackKeyPosY(kBlackPosY);
}

// Where white key i and black key j stand with the layer and key node at the origin.
inline float whiteLeft(int i) { return kWhiteWidth * float(i); }
inline float blackCentre(int slot) { return kWhiteWidth * float(slot + 1); }

}  // namespace keysheet

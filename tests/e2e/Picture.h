#pragma once
// A screenshot or picture file of the program, decoded, read at design points.
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

struct Rgb {
    int r, g, b;
    int distance(const Rgb& other) const {
        return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b);
    }
    int brightness() const { return (r + g + b) / 3; }
};

// A decoded PNG or JPEG; pixels addressed from the top left, as in the files.
class Picture {
public:
    explicit Picture(const std::filesystem::path& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool isLoaded() const { return surface != nullptr; }
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
    // At a design point (origin at the bottom left), as the script names it.
    Rgb at(int x, int designY) const {
        const int y = surface->h - 1 - designY;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        const uint8_t* p = row + 4 * x;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface = nullptr;
};

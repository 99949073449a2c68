/*
 * Lays one image of four-byte pixels, alpha last, over another in place, row by row, with each
 * pitch in bytes.
 */
#include "stage/render/AlphaBlend.h"

#include <cstring>

namespace stage {

namespace {

constexpr int kAlpha = 3;

void blendPixel(const uint8_t* source, uint8_t* target) {
    const unsigned alpha = source[kAlpha], rest = 255 - alpha;
    // Shifting by 8 divides by 256, not 255, so results land slightly low: source 200 at alpha 128
    // over 100 gives 100 + 49 = 149.
    for (int channel = 0; channel < kAlpha; ++channel)
        target[channel] = static_cast<uint8_t>((source[channel] * alpha >> 8) + (target[channel] * rest >> 8));
    target[kAlpha] = static_cast<uint8_t>((255 * alpha >> 8) + (target[kAlpha] * rest >> 8));
}

}  // namespace

void blendOver(const uint8_t* source, int sourcePitch, uint8_t* target, int targetPitch, int width, int height) {
    for (int row = 0; row < height; ++row, source += sourcePitch, target += targetPitch) {
        for (int x = 0; x < width * 4; x += 4) {
            const uint8_t alpha = source[x + kAlpha];
            // Opaque pixels are copied because blending would darken them: 255 * 255 >> 8 is 254.
            if (alpha == 255)
                std::memcpy(target + x, source + x, 4);
            else if (alpha != 0)
                blendPixel(source + x, target + x);
        }
    }
}

}  // namespace stage

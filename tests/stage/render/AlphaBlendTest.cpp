/*
 * Checks blendOver byte for byte, alpha included, against fixed results. One test blends single
 * pixels with source alphas from 0 to 255. The other blends a block inside a larger image, then
 * looks at every target pixel, so a stray write shows as well as a wrong colour.
 */
#include "stage/render/AlphaBlend.h"

#include <gtest/gtest.h>

#include <array>

using stage::blendOver;

namespace {

using Pixel = std::array<uint8_t, 4>;

// The pixels SDL's software renderer gives on x86 for these.
TEST(AlphaBlendTest, BlendsAsSdlDoesOnX86) {
    struct Case {
        const char* what;
        Pixel source, target, expected;
    };
    // Plain rounding would give {128, 255, 128, 255} for the first case, so a more exact formula
    // fails here.
    const Case cases[] = {
        {"half white over green", {255, 255, 255, 128}, {0, 255, 0, 255}, {127, 253, 127, 253}},
        {"nearly transparent over a transparent target", {0, 255, 0, 1}, {0, 0, 255, 0}, {0, 0, 253, 0}},
        {"mostly opaque over a faint target", {200, 100, 50, 200}, {10, 20, 30, 40}, {158, 82, 45, 207}},
        {"transparent leaves the target", {9, 9, 9, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"opaque replaces it", {10, 20, 30, 255}, {1, 2, 3, 4}, {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        Pixel target = c.target;
        blendOver(c.source.data(), 4, target.data(), 4, 1, 1);
        EXPECT_EQ(target, c.expected) << c.what;
    }
}

// Rows lie a pitch apart, wider than the rectangle: what lies beside it stays.
TEST(AlphaBlendTest, KeepsToTheRectangleOfEachPitch) {
    const Pixel half{255, 255, 255, 128}, black{0, 0, 0, 255};
    std::array<Pixel, 3 * 2> source{};
    source.fill(half);
    std::array<Pixel, 4 * 3> target{};
    target.fill(black);
    // Pitches are in bytes, 12 and 16. The block starts at column 1 of row 1 and covers columns 1
    // and 2 of rows 1 and 2.
    blendOver(source[0].data(), 3 * 4, target[4 + 1].data(), 4 * 4, 2, 2);
    const Pixel blended{127, 127, 127, 253};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(target[size_t(y * 4 + x)], inside ? blended : black) << x << ", " << y;
        }
    }
}

}  // namespace

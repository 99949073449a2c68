/*
 * RGBA colour in bytes, opaque white unless set.
 */
#pragma once
#include <cstdint>

namespace stage {

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace stage

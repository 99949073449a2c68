/*
 * RGB colour in bytes without alpha, white unless set.
 */
#pragma once
#include <cstdint>

namespace stage {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B white, black;
};

}  // namespace stage

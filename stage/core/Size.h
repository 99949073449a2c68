/*
 * A width and height pair, zero by default and compared by exact float equality.
 */
#pragma once

namespace stage {

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float newWidth, float newHeight) : width(newWidth), height(newHeight) {}
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace stage

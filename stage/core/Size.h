/*
 * A width and height pair, zero by default, compared exactly with no tolerance.
 */
#pragma once

namespace stage {

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace stage

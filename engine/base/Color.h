/*
 * Plain colour values that default to opaque white, with byte channels reaching 255 and float
 * channels 1.
 */
#pragma once
#include <cstdint>

namespace tw {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

} // namespace tw

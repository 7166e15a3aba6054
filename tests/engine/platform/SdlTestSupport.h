#pragma once
// What the desktop backend's tests share: test pictures, pixel reads (and TempDir).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/TempDir.h"

namespace twtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Each channel within `tolerance` of the expected colour.
inline ::testing::AssertionResult colourNear(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual << ", expected " << expected;
}

// Pixel of any surface SDL can read; (x, y) from the top-left.
Rgb pixelAt(SDL_Surface* s, int x, int y);

// Writes a PNG of w x h pixels: the top half `top`, the bottom half `bottom`.
void writeTwoTonePng(const std::string& path, int w, int h, Rgb top, Rgb bottom);

} // namespace twtest

#pragma once
// What the desktop backend's tests share: test pictures, pixel reads (and TempDir).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Two pictures of the same size and format alike in every byte of every pixel; else how
// many pixels differ and where the first is.
inline ::testing::AssertionResult samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "no picture";
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format)
        return ::testing::AssertionFailure() << "pictures of other sizes or formats";
    int differ = 0, fx = -1, fy = -1;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(ra + x * a->format->BytesPerPixel, rb + x * a->format->BytesPerPixel,
                            a->format->BytesPerPixel) != 0) {
                if (differ++ == 0) fx = x, fy = y;
            }
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, the first at (" << fx << ", " << fy << ")";
}

// Pixel of any surface SDL can read; (x, y) from the top-left.
Rgb pixelAt(SDL_Surface* s, int x, int y);

// Writes a PNG of w x h pixels: the top half `top`, the bottom half `bottom`.
void writeTwoTonePng(const std::string& path, int w, int h, Rgb top, Rgb bottom);

} // namespace twtest

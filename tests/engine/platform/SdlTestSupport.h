#pragma once
// What the desktop backend's tests share: temporary folders, test pictures, pixel reads.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <ostream>
#include <string>

namespace twtest {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tw-platform-");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }  // ends with '/'
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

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

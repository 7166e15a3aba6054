/*
 * Paints two-colour PNGs row by row for tests to load, and reads single pixels back as RGB.
 */
#include "tests/engine/platform/sdl/SdlTestSupport.h"

#include <SDL2/SDL_image.h>
#include <stdlib.h>

namespace twtest {

Rgb pixelAt(SDL_Surface* s, int x, int y) {
    Rgb out{-1, -1, -1};
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return out;
    // RGB24 stores bytes as R, G, B, so the three-byte step below holds whatever the source
    // format.
    SDL_Surface* one = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    if (!one) return out;
    const auto* p = static_cast<const Uint8*>(one->pixels) + y * one->pitch + x * 3;
    out = {p[0], p[1], p[2]};
    SDL_FreeSurface(one);
    return out;
}

void writeTwoTonePng(const std::string& path, int w, int h, Rgb top, Rgb bottom) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        // Integer halving gives an odd middle row to `bottom`: h = 5 paints rows 0-1 `top`, 2-4
        // `bottom`.
        Rgb c = y < h / 2 ? top : bottom;
        SDL_Rect row{0, y, w, 1};
        SDL_FillRect(s, &row, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

} // namespace twtest

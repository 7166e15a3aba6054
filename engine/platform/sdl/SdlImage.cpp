#include "engine/platform/sdl/SdlImage.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/WholeFile.h"

#include <SDL2/SDL_image.h>

#include <string>

#include "engine/render/FramePixels.h"

namespace tw {

SDL_Surface* loadImageSurface(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    // One format for every image: uploads need no conversion and alpha behaves the same
    // for PNGs with and without an alpha channel and for JPEGs.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

TexelBounds surfaceContent(SDL_Surface* s) {
    if (!s || !s->format) return {};
    if (s->format->Amask == 0 || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
    const Uint32 mask = s->format->Amask;
    TexelBounds b{s->w, s->h, 0, 0};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int first = 0;
        while (first < s->w && (row[first] & mask) == 0) ++first;
        if (first == s->w) continue;
        int last = s->w - 1;
        while ((row[last] & mask) == 0) --last;
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = y + 1;
    }
    return b.empty() ? TexelBounds{} : b;
}

bool surfaceOpaque(SDL_Surface* s) {
    if (!s || !s->format) return false;
    if (s->format->Amask == 0) return true;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

bool writePngFast(SDL_Surface* rgb24, const std::string& path) {
    if (!rgb24 || rgb24->format->format != SDL_PIXELFORMAT_RGB24) return false;
    std::string bytes;
    if (!encodePng(static_cast<const unsigned char*>(rgb24->pixels), rgb24->w, rgb24->h,
                   static_cast<size_t>(rgb24->pitch), bytes))
        return false;
    // Whole or not at all, and never through a link or a FIFO put at some name beside it.
    WholeFileResult w = writeWholeFile(path, bytes);
    if (!w.ok) tw::log("renderer: %s", w.why.c_str());
    return w.ok;
}

TextureCache::Loader sdlImageLoader() {
    return [](const std::string& path, int& w, int& h, std::unique_ptr<Texture::BackendData>& pixels) {
        SDL_Surface* s = loadImageSurface(path);
        if (!s) return false;
        w = s->w;
        h = s->h;
        pixels = std::make_unique<SdlSurfacePixels>(s);
        return true;
    };
}

} // namespace tw

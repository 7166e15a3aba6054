/*
 * Decodes image files into SDL surfaces for textures, and turns finished frames into raw pixels or
 * PNG files. The cache loader and the on-demand decodedPixels both go through loadImageSurface and
 * hand the surface to an SdlSurfacePixels, which frees it. The two alpha scans read such surfaces
 * to tell the renderer what it can trim or draw unblended. On the way out, saveFrame takes
 * ownership of its surface, while writePngFast and framePixelsOf only read theirs.
 */
#include "engine/platform/sdl/SdlImage.h"

#include <algorithm>
#include <cstring>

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
    // The decoded original goes whether or not the conversion worked; a failed conversion reaches
    // the caller as null.
    SDL_FreeSurface(raw);
    return s;
}

SdlSurfacePixels* decodedPixels(Texture* t) {
    if (!t || t->isPlaceholder()) return nullptr;
    if (auto* px = dynamic_cast<SdlSurfacePixels*>(t->pixels.get())) return px;
    int w = 0, h = 0;
    // The file's present size must match the size the texture already reports. This is checked
    // before decoding, and a failure stores nothing, so a later call tries the file again.
    if (!readImageSize(t->getPath(), w, h) || w != t->getPixelsWide() || h != t->getPixelsHigh()) return nullptr;
    SDL_Surface* s = loadImageSurface(t->getPath());
    if (!s) return nullptr;
    t->pixels = std::make_unique<SdlSurfacePixels>(s);
    return static_cast<SdlSurfacePixels*>(t->pixels.get());
}

TexelBounds surfaceContent(SDL_Surface* s) {
    if (!s || !s->format) return {};
    if (s->format->Amask == 0 || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
    const Uint32 mask = s->format->Amask;
    // Starts inside out, so the first row with any alpha sets every edge. The far edges are
    // exclusive: alpha in columns 2 to 5 gives x0 = 2 and x1 = 6.
    TexelBounds b{s->w, s->h, 0, 0};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int first = 0;
        while (first < s->w && (row[first] & mask) == 0) ++first;
        if (first == s->w) continue;
        // Needs no bounds check: the scan from the left has already found a texel with alpha in
        // this row.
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
    // Unlike surfaceContent, an unexpected depth gets the cautious answer here: false merely keeps
    // blending on.
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Bilinear, with the edges held (SDL_SoftStretchLinear reads past the last column when it
// enlarges, which brought in black): ARGB8888 in, RGB24 out.
void scaleLinear(SDL_Surface* from, SDL_Surface* to) {
    const int sw = from->w, sh = from->h;
    auto axis = [](int i, int dst, int src, int& a, int& b, int& wb) {
        // Maps the centre of an output pixel to source texels. From 2 texels to 4 pixels, pixel 1
        // lands at 0.25, so a = 0, b = 1, wb = 64; pixel 3 lands at 1.25 and is held at 1, with a
        // = b = 1. The source needs at least one texel per axis, or the clamp's limits cross.
        const float f = std::clamp((float(i) + 0.5f) * float(src) / float(dst) - 0.5f, 0.0f, float(src - 1));
        a = static_cast<int>(f);
        b = std::min(a + 1, src - 1);
        wb = static_cast<int>((f - float(a)) * 256.0f);
    };
    for (int y = 0; y < to->h; ++y) {
        int y0, y1, wy;
        axis(y, to->h, sh, y0, y1, wy);
        const auto* r0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y0 * from->pitch);
        const auto* r1 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y1 * from->pitch);
        Uint8* out = static_cast<Uint8*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < to->w; ++x) {
            int x0, x1, wx;
            axis(x, to->w, sw, x0, x1, wx);
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;  // red, green, blue of 0xAARRGGBB
                auto at = [shift](const Uint32* row, int i) { return static_cast<int>((row[i] >> shift) & 0xFF); };
                const int top = at(r0, x0) * (256 - wx) + at(r0, x1) * wx;
                const int bottom = at(r1, x0) * (256 - wx) + at(r1, x1) * wx;
                // The weights of each axis add up to 256, so the sum is scaled by 65536; adding
                // half of that rounds to nearest. The largest value, 255 * 65536 + 32768, fits an
                // int and still comes out as 255.
                out[x * 3 + c] = static_cast<Uint8>((top * (256 - wy) + bottom * wy + (1 << 15)) >> 16);
            }
        }
    }
}

void framePixelsOf(const SDL_Surface* s, FramePixels& out) {
    out.width = s->w;
    out.height = s->h;
    const size_t row = static_cast<size_t>(s->w) * 3;
    // Rows are packed without padding, whereas the surface's pitch may be wider than three bytes
    // per pixel, hence the copy row by row.
    out.rgb.resize(row * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgb.data() + row * static_cast<size_t>(y), static_cast<const Uint8*>(s->pixels) + y * s->pitch, row);
}

bool saveFrame(SDL_Surface* s, const std::string& path) {
    if (!s) {
        tw::log("renderer: no frame to write to %s", path.c_str());
        return false;
    }
    // An earlier picture is replaced whole or not at all.
    const bool ok = writePngFast(s, path);
    SDL_FreeSurface(s);
    return ok;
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
        // On failure the size and pixels are left untouched.
        if (!s) return false;
        w = s->w;
        h = s->h;
        pixels = std::make_unique<SdlSurfacePixels>(s);
        return true;
    };
}

} // namespace tw

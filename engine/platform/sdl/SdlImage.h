#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/render/FramePixels.h"
#include "engine/render/QuadTrim.h"
#include "engine/storage/Texture.h"
#include "engine/storage/TextureCache.h"

namespace tw {

// Decoded pixels of a texture: an SDL surface in the renderer's preferred 32-bit format.
struct SdlSurfacePixels : Texture::BackendData {
    explicit SdlSurfacePixels(SDL_Surface* s) : surface(s) {}
    ~SdlSurfacePixels() override { SDL_FreeSurface(surface); }
    SDL_Surface* surface;
};

// The decoded pixels of `t`. A window's pictures are decoded when loaded; offscreen, or
// loaded before a drawing backend was installed, a texture has only the size its file's
// header gave, so it is decoded now: the picture that was measured, not a larger one put
// in its place since. Null when there are none.
SdlSurfacePixels* decodedPixels(Texture* t);

// Reads a PNG or JPEG with SDL_image into a 32-bit ARGB surface; null when unreadable.
SDL_Surface* loadImageSurface(const std::string& path);

// The texels of a 32-bit surface with any alpha (all of it when it has no alpha).
TexelBounds surfaceContent(SDL_Surface* s);

// True when every pixel of a 32-bit surface with alpha is fully opaque (or it has no
// alpha at all).
bool surfaceOpaque(SDL_Surface* s);

// `from` (ARGB8888) onto `to` (RGB24) at its size, bilinear, with the edges held.
void scaleLinear(SDL_Surface* from, SDL_Surface* to);

// A frame's RGB24 surface as the FramePixels the game's screen capture takes.
void framePixelsOf(const SDL_Surface* rgb24, FramePixels& out);

// A renderer's screenshot: the last frame (RGB24, null when there is none: logged) written
// with writePngFast, and freed.
bool saveFrame(SDL_Surface* rgb24, const std::string& path);

// Writes an RGB24 surface as a PNG, quickly (encodePng: zlib's fastest level, no row
// filter; about a fifth of SDL_image's time for a full screen), written whole through
// writeWholeFile. False, logged, when it cannot be written: whatever was at
// `path` stays, and no part of the new file is left.
bool writePngFast(SDL_Surface* rgb24, const std::string& path);

// The TextureCache loader of the SDL backends: the size and the decoded pixels.
TextureCache::Loader sdlImageLoader();

} // namespace tw

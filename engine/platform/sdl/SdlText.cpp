/*
 * Measures and draws text with SDL_ttf, keeping one open font per whole-number size. measure,
 * lineHeight and rasterise all start at font(), which brings SDL_ttf up on first need and
 * remembers its result, a failure included. With no font the two measuring calls fall back on the
 * engine's estimates, while rasterise returns null.
 */
#include "engine/platform/sdl/SdlText.h"

#include <SDL2/SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Texture.h"

namespace tw {

SdlTextRasteriser::~SdlTextRasteriser() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    // Fonts must be closed before SDL_ttf shuts down, and TTF_Quit answers only a TTF_Init that
    // succeeded.
    if (ttfUp_) TTF_Quit();
}

TTF_Font* SdlTextRasteriser::font(float fontSize) {
    // The fraction is dropped, so 15.2 and 15.9 share the font opened at 15.
    const int size = static_cast<int>(fontSize);
    auto found = fonts_.find(size);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = nullptr;
    if (!ttfUp_ && TTF_Init() == 0) ttfUp_ = true;
    if (ttfUp_) {
        for (std::string path : {files_.fullPathForFilename("fonts/DejaVuSans.ttf"),
                                 std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
            if (path.empty()) continue;
            if ((opened = TTF_OpenFont(path.c_str(), size))) break;
        }
    }
    if (!opened) log("webview: no font for page text");
    // A null is stored too, so a size that failed is neither tried nor logged again.
    fonts_[size] = opened;
    return opened;
}

float SdlTextRasteriser::measure(const std::string& utf8, float fontSize) {
    if (TTF_Font* f = font(fontSize)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0) return static_cast<float>(w);
    }
    return estimatedWidth(utf8, fontSize);
}

float SdlTextRasteriser::lineHeight(float fontSize) {
    if (TTF_Font* f = font(fontSize)) return static_cast<float>(TTF_FontLineSkip(f));
    return estimatedLineHeight(fontSize);
}

Texture* SdlTextRasteriser::rasterise(const std::string& utf8, float fontSize, Color4B color,
                                      const std::string& key) {
    TTF_Font* f = font(fontSize);
    if (!f || utf8.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!glyphs) return nullptr;
    // The renderer uploads textures from surfaces in this one format.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a new surface, so this one is freed whether or not it worked.
    SDL_FreeSurface(glyphs);
    if (!surface) return nullptr;
    Texture* tex = Texture::create(key, surface->w, surface->h);
    tex->pixels = std::make_unique<SdlSurfacePixels>(surface);
    return tex;
}

} // namespace tw

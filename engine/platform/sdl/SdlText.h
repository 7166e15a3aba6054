#pragma once
#include <map>
#include <string>

#include "engine/render/TextRasteriser.h"

typedef struct _TTF_Font TTF_Font;

namespace tw {

class FileUtils;

// Text with SDL_ttf in the page font: the copy shipped with the assets, else the system's.
// Needs no window. Without a font, text is measured by the engine's estimate and not drawn.
class SdlTextRasteriser : public TextRasteriser {
public:
    // The shipped font is found through `files`, which outlives the rasteriser.
    explicit SdlTextRasteriser(FileUtils& files) : files_(files) {}
    ~SdlTextRasteriser() override;
    SdlTextRasteriser(const SdlTextRasteriser&) = delete;
    SdlTextRasteriser& operator=(const SdlTextRasteriser&) = delete;
    float measure(const std::string& utf8, float fontSize) override;
    float lineHeight(float fontSize) override;
    Texture* rasterise(const std::string& utf8, float fontSize, Color4B color, const std::string& key) override;

private:
    TTF_Font* font(float fontSize);  // opened on first use of each size; null when none reads
    FileUtils& files_;
    std::map<int, TTF_Font*> fonts_;
    bool ttfUp_ = false;
};

} // namespace tw

#include "engine/render/TextRasteriser.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Without a font: the estimates, and no pictures of text.
class EstimatingRasteriser : public TextRasteriser {
public:
    float measure(const std::string& utf8, float fontSize) override { return estimatedWidth(utf8, fontSize); }
    float lineHeight(float fontSize) override { return estimatedLineHeight(fontSize); }
    Texture* rasterise(const std::string&, float, Color4B, const std::string&) override { return nullptr; }
};

std::unique_ptr<TextRasteriser>& slot() {
    static std::unique_ptr<TextRasteriser> rasteriser = std::make_unique<EstimatingRasteriser>();
    return rasteriser;
}

} // namespace

TextRasteriser& TextRasteriser::installed() { return *slot(); }

void TextRasteriser::install(std::unique_ptr<TextRasteriser> rasteriser) {
    slot() = rasteriser ? std::move(rasteriser) : std::make_unique<EstimatingRasteriser>();
}

float TextRasteriser::measureText(const std::string& utf8, float fontSize) {
    return installed().measure(utf8, fontSize);
}

float TextRasteriser::estimatedWidth(const std::string& utf8, float fontSize) {
    size_t codePoints = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return static_cast<float>(codePoints) * fontSize * 0.55f;
}

float TextRasteriser::estimatedLineHeight(float fontSize) { return std::round(fontSize * 1.2f); }

float TextRasteriser::textLineHeight(float fontSize) { return installed().lineHeight(fontSize); }

} // namespace tw

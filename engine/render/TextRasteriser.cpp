#include "engine/render/TextRasteriser.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
std::unique_ptr<TextRasteriser>& slot() {
    static std::unique_ptr<TextRasteriser> rasteriser;
    return rasteriser;
}
} // namespace

TextRasteriser* TextRasteriser::installed() { return slot().get(); }

void TextRasteriser::install(std::unique_ptr<TextRasteriser> rasteriser) { slot() = std::move(rasteriser); }

float TextRasteriser::measureText(const std::string& utf8, float fontSize) {
    if (TextRasteriser* r = installed()) return r->measure(utf8, fontSize);
    return estimatedWidth(utf8, fontSize);
}

float TextRasteriser::estimatedWidth(const std::string& utf8, float fontSize) {
    size_t codePoints = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return static_cast<float>(codePoints) * fontSize * 0.55f;
}

float TextRasteriser::estimatedLineHeight(float fontSize) { return std::round(fontSize * 1.2f); }

float TextRasteriser::textLineHeight(float fontSize) {
    if (TextRasteriser* r = installed()) return r->lineHeight(fontSize);
    return estimatedLineHeight(fontSize);
}

} // namespace tw

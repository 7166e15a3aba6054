/*
 * Estimates text size from code point count and font size alone, with the font-less rasteriser
 * forwarding to those estimates and returning null for pictures.
 */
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

} // namespace

std::unique_ptr<TextRasteriser> TextRasteriser::estimating() { return std::make_unique<EstimatingRasteriser>(); }

float TextRasteriser::estimatedWidth(const std::string& utf8, float fontSize) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them counts a two-byte letter
    // once.
    size_t codePoints = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // Ten code points at size 20 give 110.
    return static_cast<float>(codePoints) * fontSize * 0.55f;
}

// Whole numbers only: size 16 gives 19.2, rounded to 19.
float TextRasteriser::estimatedLineHeight(float fontSize) { return std::round(fontSize * 1.2f); }

} // namespace tw

#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"

namespace tw {

class Texture;

// Turns a line of UTF-8 text into a texture, and measures it, for the engine's text
// views. A drawing backend installs one in the context (Context::setTextRasteriser), as it
// installs its image loader on the TextureCache. Until then the estimating one stands in:
// widths come from the number of code points, the line height is 1.2 times the font size
// and nothing is drawn, so layout and scrolling still work headless.
class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // Width of the text in points at the given font size.
    virtual float measure(const std::string& utf8, float fontSize) = 0;
    // Distance from one line's top to the next one's.
    virtual float lineHeight(float fontSize) = 0;
    // A texture of the text (its size in pixels is the text's in points), named `key`;
    // null when the text cannot be drawn.
    virtual Texture* rasterise(const std::string& utf8, float fontSize, Color4B color,
                               const std::string& key) = 0;

    // The one a context starts with: the estimates, and no pictures of text.
    static std::unique_ptr<TextRasteriser> estimating();
    // The estimates themselves, for a rasteriser that has no font.
    static float estimatedWidth(const std::string& utf8, float fontSize);
    static float estimatedLineHeight(float fontSize);
};

} // namespace tw

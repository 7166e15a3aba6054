#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace tw {

class Texture;

// One line of text, drawn by the installed text rasteriser (engine/render/TextRasteriser.h).
// Its content size is the text's measured width by one line height, and its anchor point
// the centre, as for sprites. The texture is made when the label is first drawn, so a
// session without pixels measures and lays out labels without drawing them.
class Label : public Node {
public:
    static Label* create(const std::string& text, float fontSize, Color4B color = {74, 47, 39, 255});

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B color);

    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;

    Label() = default;

private:
    void measure();
    std::string text_;
    float fontSize_ = 24;
    Color4B color_{74, 47, 39, 255};
    RefPtr<Texture> texture_;
};

} // namespace tw

/*
 * Shows a line of text through a texture made on demand. A new string or colour drops the texture
 * and the next draw makes another; a new string is also measured at once, so layout need not wait
 * for drawing.
 */
#include "engine/ui/Label.h"

#include "engine/base/Context.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasteriser.h"
#include "engine/storage/Texture.h"

namespace tw {

Label* Label::create(const std::string& text, float fontSize, Color4B color) {
    auto* label = new Label();
    label->autorelease();
    label->fontSize_ = fontSize;
    label->color_ = color;
    // The font size has to be set before setString, which measures with it.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setString(text);
    return label;
}

void Label::setString(const std::string& text) {
    // The height test lets the first call through even for an empty string, which equals the
    // initial text_.
    if (text == text_ && getContentSize().height > 0) return;
    text_ = text;
    texture_ = nullptr;
    measure();
}

void Label::setTextColor(Color4B color) {
    color_ = color;
    // The colour is part of the rasterised texture, which is why draw adds the quad in white.
    texture_ = nullptr;
}

void Label::measure() {
    setContentSize(Size(Context::getCurrent().getTextRasteriser().measure(text_, fontSize_), Context::getCurrent().getTextRasteriser().lineHeight(fontSize_)));
}

void Label::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    if (opacity == 0 || text_.empty()) return;
    if (!texture_) {
        texture_ = Context::getCurrent().getTextRasteriser().rasterise(text_, fontSize_, color_, "label:" + text_);
        // texture_ stays null here, so the next draw tries again.
        if (!texture_) return;
        // The rasteriser's own size wins over the estimate made before it was installed.
        setContentSize(Size(float(texture_->getPixelsWide()), float(texture_->getPixelsHigh())));
    }
    const Size& s = getContentSize();
    list.addQuad(texture_.get(), world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1),
                 Color4B{255, 255, 255, opacity}, globalZ);
}

} // namespace tw

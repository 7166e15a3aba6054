/*
 * Makes a plain node that draws itself as one quad without a texture, sized by its content size.
 */
#include "engine/scene/ColorRect.h"

#include "engine/render/DrawList.h"

namespace tw {

ColorRect* ColorRect::create() { return createAndInit<ColorRect>(); }

ColorRect* ColorRect::create(const Color3B& color, const Size& size) {
    ColorRect* r = create();
    r->setColor(color);
    r->setContentSize(size);
    return r;
}

// Centred on its position, as a sprite is.
bool ColorRect::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ColorRect::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    const Size& s = getContentSize();
    if (opacity == 0 || s.width <= 0 || s.height <= 0) return;
    // The quad starts at the local origin, not at minus half the size, because the node's
    // transform behind `world` already includes the anchor shift.
    list.addQuad(nullptr, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1),
                 Color4B{color_.r, color_.g, color_.b, opacity}, globalZ);
}

} // namespace tw

#pragma once
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace tw {

// A rectangle of one colour: its content size, in its colour, faded by its opacity. The
// dim behind a popup is one: a flat colour costs the rasteriser no picture to read, where a
// canvas-sized picture of one colour would.
class ColorRect : public Node {
public:
    static ColorRect* create();
    static ColorRect* create(const Color3B& color, const Size& size);
    bool init() override;

    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;
};

} // namespace tw

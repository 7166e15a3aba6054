#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace tw {

class Texture;

struct DrawVertex {
    float x, y;   // design points, origin bottom-left
    float u, v;   // texture coordinates, v = 0 at the image's top row
    Color4B color;
};

// One quad: a textured sprite, a particle, or a flat colour when texture is null.
struct DrawQuad {
    Texture* texture = nullptr;
    float globalZ = 0;
    bool additive = false;
    DrawVertex v[4];  // bottom-left, bottom-right, top-right, top-left

    // The rectangle its corners span.
    Rect bounds() const;
    // Something of it can show on a canvas of this size: not fully transparent, not wholly
    // off the canvas. A renderer leaves out the others.
    bool canShow(const Size& canvas) const;
};

// Everything one frame draws, in draw order once sorted. Nodes append quads while the
// scene is visited; the renderer batches consecutive quads that share a texture.
class DrawList {
public:
    // Room for the busiest screen's quads (a room with every emitter running), so a list
    // does not grow in the middle of play when an emitter first reaches a new count.
    DrawList() { quads_.reserve(kStartCapacity); }

    void clear() { quads_.clear(); }
    DrawQuad& add() { return quads_.emplace_back(); }
    // Stable by global z-order: equal z keeps tree order. Sorts through a buffer the list
    // keeps, so a steady frame allocates nothing (std::stable_sort takes a new one per call).
    void sortByGlobalZ();
    const std::vector<DrawQuad>& quads() const { return quads_; }
    std::vector<DrawQuad>& quads() { return quads_; }

    // A quad covering rect (in the coordinates of `world`), textured with the sub-rectangle
    // uv (0..1, v down) of tex, tinted and faded.
    void addQuad(Texture* tex, const Affine& world, const Rect& rect, const Rect& uv,
                 Color4B color, float globalZ, bool additive = false);

private:
    static constexpr size_t kStartCapacity = 2048;
    std::vector<DrawQuad> quads_;
    std::vector<DrawQuad> scratch_;
};

} // namespace tw

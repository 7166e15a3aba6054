#pragma once
#include "engine/render/DrawList.h"

namespace tw {

// The part of a picture that has any alpha, in texels: columns x0..x1-1, rows y0..y1-1
// (v down, as in texture coordinates). Empty when every texel is fully transparent.
struct TexelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Cuts a sprite's quad down to the part of its picture that can show: the texels with any
// alpha, and one more texel all round, which is as far as linear filtering reaches. Every
// fragment left out samples only fully transparent texels, so it would have left the
// pixel under it as it was. Only a quad whose corners and texture coordinates are those of
// DrawList::addQuad (a parallelogram, u along its first edge, v along its last) is cut;
// the new corners and coordinates lie on the same affine map. Returns false when nothing
// of the quad can show (an empty picture, or its part outside the quad's coordinates).
bool trimToContent(DrawQuad& q, const TexelBounds& content, int texelsWide, int texelsHigh);

} // namespace tw

#pragma once
#include "engine/render/DrawList.h"

namespace tw {

// The part of a picture that has any alpha, in texels: columns x0..x1-1, rows y0..y1-1
// (v down, as in texture coordinates). Empty when every texel is fully transparent.
struct TexelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Where what linear filtering reaches of `content` (its texels and one more all round) lies
// on a quad whose texture coordinates run as DrawList::addQuad makes them (u along its first
// edge, v along its last): the fractions s0..s1 of its first edge and t0..t1 of its last,
// within 0..1. Whole: all of the quad (or a quad of another shape, which is not cut);
// Nothing: no part of it.
enum class ContentPart { Whole, Part, Nothing };
ContentPart contentFractions(const DrawQuad& q, const TexelBounds& content, int texelsWide, int texelsHigh,
                             float& s0, float& s1, float& t0, float& t1);

// Cuts a sprite's quad down to the part of its picture that can show: the texels with any
// alpha, and one more texel all round, which is as far as linear filtering reaches. Every
// fragment left out samples only fully transparent texels, so it would have left the
// pixel under it as it was. Only a quad whose corners and texture coordinates are those of
// DrawList::addQuad (a parallelogram, u along its first edge, v along its last) is cut;
// the new corners and coordinates lie on the same affine map. Returns false when nothing
// of the quad can show (an empty picture, or its part outside the quad's coordinates).
bool trimToContent(DrawQuad& q, const TexelBounds& content, int texelsWide, int texelsHigh);

} // namespace tw

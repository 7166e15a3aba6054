#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace tw {

// Drawing a draw list's quads on the CPU, into 32-bit pixels.
//
// What a pixel becomes depends only on the quads drawn over it and their order, never on
// the box a call is held to: every value is worked out from the quad and the pixel's own
// row and column, so a part of a frame drawn again over a kept picture is the frame drawn
// whole, pixel for pixel, and the damage need not be widened to any tile.
//
// The rules are the ones the OpenGL renderer follows, to within rounding:
//  - a pixel is covered when its centre is inside the quad (the parallelogram of its
//    first, second and last corners; DrawList::addQuad makes no other shape);
//  - pictures are filtered linearly with their edges held (clamp to edge), on straight
//    alpha, with 8-bit weights;
//  - the texel is multiplied by the quad's colour (that of its first corner: addQuad gives
//    every corner the same), then blended: over (src * a + dst * (1 - a)), added
//    (dst + src * a) for additive quads, or copied for an opaque picture or colour at full
//    opacity.
// The output is opaque: every pixel written has alpha 255.

// A picture's texels: 0xAARRGGBB words, straight alpha, top row first.
struct SoftPicture {
    const uint32_t* texels = nullptr;
    int w = 0, h = 0;
    int pitch = 0;        // words from one row to the next
    bool opaque = false;  // every texel fully opaque
    // Optional (softBlockMap): what each block of texels holds, so that most of a sprite's
    // transparent margin is passed over before a texel is read. The picture drawn is the
    // same with it and without.
    const uint8_t* blocks = nullptr;
    int blocksWide = 0;
};

// Blocks of 8 x 8 texels. A block shows when a pixel sampling inside it can read a texel
// with any alpha (the block and one texel more to the right and below), and is solid when
// every such texel is opaque.
constexpr int kBlockShift = 3;
constexpr uint8_t kBlockShows = 1, kBlockSolid = 2;
// Fills `out` with the block map of `p`, rows of blocks top first; returns the blocks in a row.
int softBlockMap(const SoftPicture& p, std::vector<uint8_t>& out);

// The pixels drawn into: 0xFFRRGGBB words, top row first.
struct SoftTarget {
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    int pitch = 0;  // words from one row to the next
};

// Output pixels x0..x1-1, y0..y1-1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox meet(const PixelBox& o) const;
    bool holds(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
};

// Where design points (origin bottom left, y up) land on the output (origin top left):
// x' = left + x * sx, y' = top + (height - y) * sy.
struct OutputMap {
    double left = 0, top = 0, sx = 1, sy = 1, height = 0;
};

// The pixels whose centres the quad can cover (a box around its corners); empty when none.
PixelBox softQuadBox(const DrawQuad& q, const OutputMap& map);

// The pixels `q` surely sets without reading what was under them: those wholly inside an
// upright quad of an opaque picture or colour at full opacity (empty for any other).
PixelBox softOpaqueBox(const DrawQuad& q, const SoftPicture* picture, const OutputMap& map);

// Draws `q` with `picture` (null: a flat colour) into the pixels of `box` (held to the
// target) and no others.
void softDrawQuad(const SoftTarget& to, const PixelBox& box, const DrawQuad& q, const SoftPicture* picture,
                  const OutputMap& map);

// Every pixel of `box` (held to the target) set to `xrgb` (alpha forced to 255).
void softFill(const SoftTarget& to, const PixelBox& box, uint32_t xrgb);

} // namespace tw

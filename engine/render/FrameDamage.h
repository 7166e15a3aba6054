#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace tw {

// What changed on the canvas from one drawn frame to the next, found by comparing their
// draw lists; a renderer that keeps its last picture redraws only that.
//
// The quads that can show of the new frame are matched in order against those of the last
// frame: a quad identical to one of the last frame (same picture, corners, texture
// coordinates, colours, blend mode) is matched with it when it keeps its place in the
// order; a quad added, removed, changed or moved past others is not. Every unmatched quad,
// old or new, damages the rectangle of what it can change: the rectangle its corners span,
// or less where the renderer knows better (a QuadReach: a sprite's fully transparent
// margins leave every pixel as it was). A pixel outside the damage is covered by the same
// quads in the same order as in the last frame, or only by what leaves it as it was, so it
// has not changed; clearing the damage and drawing there every quad that meets it, over
// the last picture, gives the full redraw's picture pixel for pixel.
//
// The damage is at most kMaxRects rectangles, or as many as it was made with (they may overlap): past the limit the two
// whose union grows least merge. A rectangle over most of the canvas is the whole canvas.
// A steady frame allocates nothing: the buffers are kept from frame to frame.
class QuadReach {
public:
    // The rectangle, in design points, outside which `q` leaves every pixel as it was; an
    // empty one when it changes none.
    virtual Rect reach(const DrawQuad& q) = 0;

protected:
    ~QuadReach() = default;
};

class FrameDamage {
public:
    static constexpr size_t kMaxRects = 16;
    // At most `maxRects` rectangles (a renderer that joins them itself keeps more).
    // Room for the busiest screen is kept from the start, as the draw list keeps it.
    explicit FrameDamage(size_t maxRects = kMaxRects) : maxRects_(maxRects < 1 ? 1 : maxRects) {
        rects_.reserve(maxRects_ + 1);
        last_.reserve(kStartQuads);
        next_.reserve(kStartQuads);
    }

    // Compares the frame about to be drawn with the last one given, and keeps it for the
    // next call. Without `reach`, a quad reaches all its corners span.
    void update(const DrawList& list, const Size& canvas, QuadReach* reach = nullptr);
    // The next update damages the whole canvas (the kept picture is new or was lost).
    void invalidate() { valid_ = false; }

    // Damaged rectangles in design points, inside the canvas; empty when nothing changed.
    const std::vector<Rect>& rects() const { return rects_; }
    bool none() const { return rects_.empty(); }
    bool whole() const { return whole_; }

private:
    // A quad as it reached the screen: its texture by serial, never by address.
    struct Kept {
        uint64_t texture = 0;
        uint32_t additive = 0;
        DrawVertex v[4];
        Rect reach;  // what it can change
        bool operator==(const Kept& o) const;
    };
    void damage(const Kept& k);
    void add(Rect r);

    static constexpr size_t kStartQuads = 2048;
    std::vector<Kept> last_, next_;
    std::vector<Rect> rects_;
    Size canvas_;
    size_t maxRects_;
    bool valid_ = false;
    bool whole_ = false;
};

} // namespace tw

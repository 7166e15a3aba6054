/*
 * Builds quads, works out what they span and puts them in draw order. addQuad turns a rectangle
 * and its transform into four corners, which bounds and canShow later read. sortByGlobalZ may swap
 * the list's storage with its scratch buffer, so a reference to a quad should not be kept across a
 * sort.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <string>

namespace tw {

void DrawList::sortByGlobalZ() {
    auto byZ = [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; };
    if (std::is_sorted(quads_.begin(), quads_.end(), byZ)) return;  // most frames
    // Bottom-up merge sort between the list and its scratch buffer; std::merge takes from
    // the first run on ties, which keeps the sort stable.
    const size_t n = quads_.size();
    scratch_.resize(n);
    std::vector<DrawQuad>* from = &quads_;
    std::vector<DrawQuad>* to = &scratch_;
    for (size_t width = 1; width < n; width *= 2) {
        // Each pass merges neighbouring sorted runs of `width` quads. With 5 quads and width 2 the
        // ranges are 0-2-4 and 4-5-5, where the empty second run just copies the leftover quad
        // across.
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(from->begin() + lo, from->begin() + mid, from->begin() + mid, from->begin() + hi,
                       to->begin() + lo, byZ);
        }
        std::swap(from, to);
    }
    // An odd number of passes ends in the scratch buffer: 5 quads take widths 1, 2 and 4.
    if (from != &quads_) quads_.swap(scratch_);
}

Rect DrawQuad::bounds() const {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].x); x1 = std::max(x1, v[k].x);
        y0 = std::min(y0, v[k].y); y1 = std::max(y1, v[k].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool DrawQuad::canShow(const Size& canvas) const {
    if (v[0].color.a == 0 && v[1].color.a == 0 && v[2].color.a == 0 && v[3].color.a == 0) return false;
    const Rect b = bounds();
    // A quad that only touches an edge is out. A NaN bound fails its comparison, so it never rules
    // a quad out.
    return !(b.getMaxX() <= 0 || b.getMaxY() <= 0 || b.getMinX() >= canvas.width || b.getMinY() >= canvas.height);
}

void DrawList::addQuad(Texture* tex, const Affine& world, const Rect& rect, const Rect& uv,
                       Color4B color, float globalZ, bool additive) {
    DrawQuad& q = add();
    q.texture = tex;
    q.globalZ = globalZ;
    q.additive = additive;
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMaxX(), uv.getMinX()};
    // v runs down while y runs up, so the bottom corners take the larger v.
    const float vs[4] = {uv.getMaxY(), uv.getMaxY(), uv.getMinY(), uv.getMinY()};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = world.apply(corners[i]);
        q.v[i] = DrawVertex{p.x, p.y, us[i], vs[i], color};
    }
}

} // namespace tw

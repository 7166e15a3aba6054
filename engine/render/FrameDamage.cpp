#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/storage/Texture.h"

namespace tw {

namespace {

// How far ahead the match looks for a quad that kept its place while others were added
// or removed before it (a particle born, a node shown): far enough for a burst of
// particles, short enough that a frame where everything moves stays cheap.
constexpr size_t kLookAhead = 24;

// A damaged rectangle over more of the canvas than this is the whole canvas.
constexpr float kWholeShare = 0.9f;

float area(const Rect& r) { return r.size.width * r.size.height; }

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

// Bit for bit: the same bits draw the same pixels, and a NaN corner compares as itself.
bool FrameDamage::Kept::operator==(const Kept& o) const {
    return texture == o.texture && additive == o.additive && std::memcmp(v, o.v, sizeof v) == 0;
}

void FrameDamage::update(const DrawList& list, const Size& canvas, QuadReach* reach) {
    next_.clear();
    for (const DrawQuad& q : list.quads()) {
        if (!q.canShow(canvas)) continue;
        Kept& k = next_.emplace_back();
        k.texture = q.texture ? q.texture->serial() : 0;
        k.additive = q.additive ? 1 : 0;
        std::memcpy(k.v, q.v, sizeof k.v);
        k.reach = reach ? reach->reach(q) : q.bounds();
    }
    rects_.clear();
    whole_ = false;
    if (!valid_ || canvas != canvas_) {
        canvas_ = canvas;
        valid_ = true;
        whole_ = true;
        rects_.push_back(Rect(0, 0, canvas.width, canvas.height));
        last_.swap(next_);
        return;
    }

    const size_t n = last_.size(), m = next_.size();
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (last_[i] == next_[j]) {
            ++i;
            ++j;
            continue;
        }
        // Quads removed before last_[i]'s match, or added before next_[j]'s: whichever
        // skips fewer.
        size_t removed = 0, added = 0;
        for (size_t k = 1; k <= kLookAhead && i + k < n; ++k)
            if (last_[i + k] == next_[j]) {
                removed = k;
                break;
            }
        for (size_t k = 1; k <= kLookAhead && j + k < m; ++k)
            if (next_[j + k] == last_[i]) {
                added = k;
                break;
            }
        if (removed && (!added || removed <= added)) {
            for (; removed > 0; --removed) damage(last_[i++]);
        } else if (added) {
            for (; added > 0; --added) damage(next_[j++]);
        } else {
            damage(last_[i++]);
            damage(next_[j++]);
        }
        if (whole_) break;
    }
    if (!whole_) {
        for (; i < n && !whole_; ++i) damage(last_[i]);
        for (; j < m && !whole_; ++j) damage(next_[j]);
    }
    last_.swap(next_);
}

void FrameDamage::damage(const Kept& k) {
    float x0 = k.reach.getMinX(), x1 = k.reach.getMaxX(), y0 = k.reach.getMinY(), y1 = k.reach.getMaxY();
    // A corner that is not a number could be anywhere.
    bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
    for (const DrawVertex& v : k.v) finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
    if (!finite) {
        x0 = y0 = 0;
        x1 = canvas_.width;
        y1 = canvas_.height;
    }
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, canvas_.width);
    y1 = std::min(y1, canvas_.height);
    if (x1 <= x0 || y1 <= y0) return;
    add(Rect(x0, y0, x1 - x0, y1 - y0));
}

void FrameDamage::add(Rect r) {
    if (whole_) return;
    // Inside one already damaged: nothing new.
    for (const Rect& d : rects_)
        if (r.getMinX() >= d.getMinX() && r.getMaxX() <= d.getMaxX() && r.getMinY() >= d.getMinY() &&
            r.getMaxY() <= d.getMaxY())
            return;
    rects_.push_back(r);
    while (rects_.size() > maxRects_) {
        size_t bestA = 0, bestB = 1;
        float bestGrowth = 0;
        bool found = false;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const float growth = area(unite(rects_[a], rects_[b])) - area(rects_[a]) - area(rects_[b]);
                if (!found || growth < bestGrowth) {
                    found = true;
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        rects_[bestA] = unite(rects_[bestA], rects_[bestB]);
        rects_.erase(rects_.begin() + static_cast<long>(bestB));
    }
    // One rectangle over most of the canvas: all of it.
    if (area(rects_.back()) > kWholeShare * canvas_.width * canvas_.height) {
        rects_.clear();
        rects_.push_back(Rect(0, 0, canvas_.width, canvas_.height));
        whole_ = true;
    }
}

} // namespace tw

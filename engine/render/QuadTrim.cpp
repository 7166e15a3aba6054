/*
 * Shrinks a textured quad to the part of its picture that has content, leaving what remains in the
 * same place. contentFractions expresses the content as ranges along the quad's two edges;
 * trimToContent first passes over shapes it cannot cut, then moves the corners to those ranges.
 * False from trimToContent means nothing is left to draw.
 */
#include "engine/render/QuadTrim.h"

#include <algorithm>

namespace tw {

ContentPart contentFractions(const DrawQuad& q, const TexelBounds& content, int texelsWide, int texelsHigh,
                             float& s0, float& s1, float& t0, float& t1) {
    const DrawVertex* v = q.v;
    s0 = t0 = 0;
    s1 = t1 = 1;
    if (content.empty()) return ContentPart::Nothing;
    const float du = v[1].u - v[0].u, dv = v[3].v - v[0].v;
    if (v[0].u != v[3].u || v[0].v != v[1].v || du == 0 || dv == 0 || texelsWide <= 0 || texelsHigh <= 0)
        return ContentPart::Whole;
    // What filtering can reach of the content, in texture coordinates.
    const float u0 = float(content.x0 - 1) / float(texelsWide), u1 = float(content.x1 + 1) / float(texelsWide);
    const float w0 = float(content.y0 - 1) / float(texelsHigh), w1 = float(content.y1 + 1) / float(texelsHigh);
    // As fractions of the quad's edges.
    s0 = (u0 - v[0].u) / du;
    s1 = (u1 - v[0].u) / du;
    t0 = (w0 - v[0].v) / dv;
    t1 = (w1 - v[0].v) / dv;
    if (s0 > s1) std::swap(s0, s1);
    // v falls as t rises in an upright quad, so the range can come out reversed: content y from 10
    // to 20 of 40 texels, with v from 1 to 0, gives t0 = 0.775 and t1 = 0.475.
    if (t0 > t1) std::swap(t0, t1);
    s0 = std::max(s0, 0.0f);
    t0 = std::max(t0, 0.0f);
    s1 = std::min(s1, 1.0f);
    t1 = std::min(t1, 1.0f);
    // Content outside the quad's texture range leaves nothing: with u from 0 to 0.5, content
    // starting at 0.8 gives s0 = 1.6 against s1 clamped to 1.
    if (!(s0 < s1 && t0 < t1)) return ContentPart::Nothing;
    if (s0 == 0 && t0 == 0 && s1 == 1 && t1 == 1) return ContentPart::Whole;
    return ContentPart::Part;
}

bool trimToContent(DrawQuad& q, const TexelBounds& content, int texelsWide, int texelsHigh) {
    if (content.empty()) return false;
    DrawVertex* v = q.v;
    // The shape DrawList::addQuad makes: u changes along bottom-left to bottom-right, v
    // along bottom-left to top-left, and the fourth corner closes the parallelogram.
    if (v[0].u != v[3].u || v[1].u != v[2].u || v[0].v != v[1].v || v[2].v != v[3].v) return true;
    // New corners take the first corner's colour, which is right only when all four agree.
    for (int k = 1; k < 4; ++k)
        if (!(v[k].color == v[0].color)) return true;
    // Cut corners are computed from two edges, which fits only a parallelogram.
    if (v[0].x + v[2].x != v[1].x + v[3].x || v[0].y + v[2].y != v[1].y + v[3].y) return true;
    float s0, s1, t0, t1;
    switch (contentFractions(q, content, texelsWide, texelsHigh, s0, s1, t0, t1)) {
        case ContentPart::Nothing: return false;
        case ContentPart::Whole: return true;
        case ContentPart::Part: break;
    }
    // A corner the cut leaves where it was keeps its very bits.
    const DrawVertex was[4] = {v[0], v[1], v[2], v[3]};
    const DrawVertex& o = was[0];
    const float ex = was[1].x - o.x, ey = was[1].y - o.y, fx = was[3].x - o.x, fy = was[3].y - o.y;
    const float eu = was[1].u - o.u, fv = was[3].v - o.v;
    auto at = [&](DrawVertex& out, float s, float t) {
        const bool sEdge = s == 0 || s == 1, tEdge = t == 0 || t == 1;
        if (sEdge && tEdge) {
            const int corner = s == 0 ? (t == 0 ? 0 : 3) : (t == 0 ? 1 : 2);
            out = was[corner];
            return;
        }
        out.x = o.x + s * ex + t * fx;
        out.y = o.y + s * ey + t * fy;
        // An end value is copied, since o.u + (was[1].u - o.u) may round to something else.
        out.u = s == 0 ? o.u : s == 1 ? was[1].u : o.u + s * eu;
        out.v = t == 0 ? o.v : t == 1 ? was[3].v : o.v + t * fv;
        out.color = o.color;
    };
    at(v[0], s0, t0);
    at(v[1], s1, t0);
    at(v[2], s1, t1);
    at(v[3], s0, t1);
    return true;
}

} // namespace tw

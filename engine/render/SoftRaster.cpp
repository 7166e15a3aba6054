#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

// a + b*x + c*y over output pixels.
struct Plane {
    double a = 0, b = 0, c = 0;
};

// Far enough off any output to stand for "unbounded" and still convert to an int.
constexpr double kFar = 1 << 24;

double held(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kFar, kFar); }
// Texel coordinates in 16.16: a picture is far smaller than 2^24 texels, and the steps of a
// row added up stay well inside 64 bits.
double heldFixed(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -0x1p40, 0x1p40); }

// The columns X whose centres keep 0 <= f0 + fb * (X + 0.5) < 1 narrowed into [lo, hi);
// fc is how f changes down the rows. A centre on an edge is in when the edge is a left
// one, or a top one (OpenGL's rule): of two quads that share an edge, one has the pixel.
void narrow(double f0, double fb, double fc, int& lo, int& hi) {
    if (fb == 0) {
        // Along the row f stays the same: an edge across the rows, or none.
        const bool in = (fc > 0 ? f0 >= 0 : f0 > 0) && (fc < 0 ? f0 <= 1 : f0 < 1);
        if (!in) hi = lo;
        return;
    }
    const double zero = -f0 / fb, one = (1 - f0) / fb;
    int from, to;
    if (fb > 0) {  // f = 0 is a left edge: centre >= zero, centre < one
        from = static_cast<int>(std::ceil(held(zero) - 0.5));
        to = static_cast<int>(std::ceil(held(one) - 0.5));
    } else {  // f = 1 is the left edge: centre >= one, centre < zero
        from = static_cast<int>(std::ceil(held(one) - 0.5));
        to = static_cast<int>(std::ceil(held(zero) - 0.5));
    }
    lo = std::max(lo, from);
    hi = std::min(hi, to);
}

enum class Mode { Copy, Over, Add };

struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool white() const { return r == 255 && g == 255 && b == 255; }
};

inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

// The texel times the colour (alpha included).
inline uint32_t tinted(uint32_t t, const Tint& c) {
    return (mul255(t >> 24, c.a) << 24) | (mul255((t >> 16) & 0xFF, c.r) << 16) | (mul255((t >> 8) & 0xFF, c.g) << 8) |
           mul255(t & 0xFF, c.b);
}

#if defined(__SSE2__)

inline __m128i widen(uint32_t v) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128()); }
inline uint32_t narrowed(__m128i v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }

// The four texels (a b over c d) weighted: down the rows by fy/256, then along by fx/256.
[[gnu::always_inline]] inline uint32_t bilinear(uint64_t ab, uint64_t cd, uint32_t fx, uint32_t fy) {
    const __m128i z = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(ab)), z);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(cd)), z);
    const __m128i down = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                      _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
        8);
    const short l = static_cast<short>(256 - fx), r = static_cast<short>(fx);
    const __m128i along = _mm_mullo_epi16(down, _mm_set_epi16(r, r, r, r, l, l, l, l));
    return narrowed(_mm_srli_epi16(_mm_add_epi16(along, _mm_srli_si128(along, 8)), 8));
}

// src over dst with alpha a (0..255), opaque.
[[gnu::always_inline]] inline uint32_t over(uint32_t src, uint32_t dst, uint32_t a) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(widen(src), _mm_set1_epi16(static_cast<short>(a))),
                              _mm_mullo_epi16(widen(dst), _mm_set1_epi16(static_cast<short>(255 - a))));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return 0xFF000000u | narrowed(x);
}

// dst + src * a, each channel held at 255, opaque.
inline uint32_t added(uint32_t src, uint32_t dst, uint32_t a) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(widen(src), _mm_set1_epi16(static_cast<short>(a))), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return 0xFF000000u | narrowed(_mm_adds_epu16(x, widen(dst)));
}

#else

// Two 8-bit channels in each half of a word, weighted f/256 towards b.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// The same weighting as the vector form: down the rows first, then along.
[[gnu::always_inline]] inline uint32_t bilinear(uint64_t ab, uint64_t cd, uint32_t fx, uint32_t fy) {
    const uint32_t left = lerp(static_cast<uint32_t>(ab), static_cast<uint32_t>(cd), fy);
    const uint32_t right = lerp(static_cast<uint32_t>(ab >> 32), static_cast<uint32_t>(cd >> 32), fy);
    return lerp(left, right, fx);
}

// x / 255, rounded, in both halves of a word (each at most 255 * 255).
inline uint32_t div255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

[[gnu::always_inline]] inline uint32_t over(uint32_t src, uint32_t dst, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t rb = div255((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na);
    const uint32_t g = div255(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na);
    return 0xFF000000u | rb | (g << 8);
}

inline uint32_t added(uint32_t src, uint32_t dst, uint32_t a) {
    const uint32_t rb = div255((src & 0xFF00FFu) * a);
    const uint32_t g = div255(((src >> 8) & 0xFFu) * a);
    const uint32_t r = std::min<uint32_t>(255, ((dst >> 16) & 0xFF) + (rb >> 16));
    const uint32_t gg = std::min<uint32_t>(255, ((dst >> 8) & 0xFF) + g);
    const uint32_t b = std::min<uint32_t>(255, (dst & 0xFF) + (rb & 0xFF));
    return 0xFF000000u | (r << 16) | (gg << 8) | b;
}

#endif

// The texel pair at columns ix, ix + 1 of a row, each held to the picture.
[[gnu::always_inline]] inline uint64_t heldPair(const uint32_t* row, int64_t ix, int w) {
    const uint32_t a = row[std::clamp<int64_t>(ix, 0, w - 1)], b = row[std::clamp<int64_t>(ix + 1, 0, w - 1)];
    return uint64_t(a) | (uint64_t(b) << 32);
}

[[gnu::always_inline]] inline const uint32_t* rowAt(const SoftPicture& p, int64_t iy) {
    return p.texels + static_cast<std::ptrdiff_t>(std::clamp<int64_t>(iy, 0, p.h - 1)) * p.pitch;
}

constexpr uint64_t kAlphas = 0xFF000000FF000000ull;

// The texel into the pixel, as the mode says.
template <Mode M, bool White>
inline void blendInto(uint32_t& px, uint32_t texel, const Tint& tint) {
    if (!White || tint.a != 255) texel = tinted(texel, tint);
    const uint32_t a = texel >> 24;
    if constexpr (M == Mode::Copy) {
        px = 0xFF000000u | texel;
    } else {
        if (a == 0) return;
        if constexpr (M == Mode::Over) px = a == 255 ? (0xFF000000u | texel) : over(texel, px, a);
        else px = added(texel, px, a);
    }
}

// Columns x0..x1-1 of a row, the texel coordinates (16.16, texel centres on whole numbers)
// of x0 at (cx, cy) and a step of (dx, dy). A pixel whose four texels are all fully
// transparent (a sprite's margin) is left as it is; the block map finds most of them
// before a texel is read, and the pixels that need no blending.
// The four texels a pixel at 16.16 texel coordinates (cx, cy) reads, as the pairs a b
// (its row) and c d (the row below), each held to the picture.
[[gnu::always_inline]] inline void texelsAt(const SoftPicture& p, int64_t cx, int64_t cy, uint64_t& ab, uint64_t& cd) {
    const int64_t ix = cx >> 16, iy = cy >> 16;
    if (static_cast<uint64_t>(ix) < static_cast<uint64_t>(p.w - 1) && static_cast<uint64_t>(iy) < static_cast<uint64_t>(p.h - 1)) {
        const uint32_t* t = p.texels + static_cast<std::ptrdiff_t>(iy) * p.pitch + ix;
        std::memcpy(&ab, t, sizeof ab);
        std::memcpy(&cd, t + p.pitch, sizeof cd);
    } else {
        ab = heldPair(rowAt(p, iy), ix, p.w);
        cd = heldPair(rowAt(p, iy + 1), ix, p.w);
    }
}

// What the block map says of the texels a pixel at (cx, cy) reads; "shows" without a map.
[[gnu::always_inline]] inline uint8_t blockAt(const SoftPicture& p, int64_t cx, int64_t cy) {
    if (!p.blocks) return kBlockShows;
    const int bx = static_cast<int>(std::clamp<int64_t>(cx >> 16, 0, p.w - 1)) >> kBlockShift;
    const int by = static_cast<int>(std::clamp<int64_t>(cy >> 16, 0, p.h - 1)) >> kBlockShift;
    return p.blocks[by * p.blocksWide + bx];
}

// Columns x0..x1-1 of a row, the texel coordinates (16.16, texel centres on whole numbers)
// of x0 at (cx, cy) and a step of (dx, dy). A pixel whose four texels are all fully
// transparent (a sprite's margin) is left as it is; the block map finds most of them
// before a texel is read, and the pixels that need no blending.
template <Mode M, bool White>
void texturedSpan(uint32_t* row, int x0, int x1, int64_t cx, int64_t cy, int64_t dx, int64_t dy,
                  const SoftPicture& p, const Tint& tint) {
    const bool mayCopy = M == Mode::Over && White && tint.a == 255;
    for (int x = x0; x < x1; ++x, cx += dx, cy += dy) {
        const uint8_t block = M == Mode::Copy ? kBlockShows : blockAt(p, cx, cy);
        if (block == 0) continue;
        uint64_t ab, cd;
        texelsAt(p, cx, cy, ab, cd);
        if (M != Mode::Copy && ((ab | cd) & kAlphas) == 0) continue;
        const uint32_t texel =
            bilinear(ab, cd, static_cast<uint32_t>((cx >> 8) & 0xFF), static_cast<uint32_t>((cy >> 8) & 0xFF));
        if (mayCopy && (block & kBlockSolid)) {
            row[x] = 0xFF000000u | texel;
            continue;
        }
        blendInto<M, White>(row[x], texel, tint);
    }
}

#if defined(__SSE2__)

// [a, a, a, a, b, b, b, b]
inline __m128i pairWeights(uint32_t a, uint32_t b) {
    __m128i t = _mm_cvtsi32_si128(static_cast<int>(a | (b << 16)));
    t = _mm_unpacklo_epi16(t, t);
    return _mm_unpacklo_epi32(t, t);
}

// The common case, a sprite at full opacity and unchanged colour over what is there, two
// pixels at a time: lane for lane the arithmetic of bilinear() and over(), whose results
// for a fully transparent and a fully opaque texel are the pixel left as it was and the
// texel itself, so the picture is the one-at-a-time picture exactly.
void overSpanPairs(uint32_t* row, int x0, int x1, int64_t cx, int64_t cy, int64_t dx, int64_t dy,
                   const SoftPicture& p, const Tint& tint) {
    const __m128i z = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k255 = _mm_set1_epi16(255);
    const __m128i k128 = _mm_set1_epi16(128), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = x0;
    for (; x + 1 < x1; x += 2, cx += 2 * dx, cy += 2 * dy) {
        const int64_t bx = cx + dx, by = cy + dy;
        const uint8_t blockA = blockAt(p, cx, cy), blockB = blockAt(p, bx, by);
        if ((blockA | blockB) == 0) continue;
        uint64_t abA, cdA, abB, cdB;
        texelsAt(p, cx, cy, abA, cdA);
        texelsAt(p, bx, by, abB, cdB);
        if (((abA | cdA | abB | cdB) & kAlphas) == 0) continue;
        const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi64_si128(static_cast<long long>(abA)),
                                               _mm_cvtsi64_si128(static_cast<long long>(abB)));
        const __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi64_si128(static_cast<long long>(cdA)),
                                                  _mm_cvtsi64_si128(static_cast<long long>(cdB)));
        const __m128i wy = pairWeights(static_cast<uint32_t>((cy >> 8) & 0xFF), static_cast<uint32_t>((by >> 8) & 0xFF));
        const __m128i wyUp = _mm_sub_epi16(k256, wy);
        const __m128i left = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, z), wyUp),
                                                          _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, z), wy)), 8);
        const __m128i right = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(top, z), wyUp),
                                                           _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, z), wy)), 8);
        const __m128i wx = pairWeights(static_cast<uint32_t>((cx >> 8) & 0xFF), static_cast<uint32_t>((bx >> 8) & 0xFF));
        const __m128i texel = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(k256, wx)), _mm_mullo_epi16(right, wx)), 8);
        if ((blockA & blockB & kBlockSolid) != 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(_mm_packus_epi16(texel, texel), opaque));
            continue;
        }
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texel, 0xFF), 0xFF);
        const __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x)), z);
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(texel, alpha), _mm_mullo_epi16(dst, _mm_sub_epi16(k255, alpha)));
        v = _mm_add_epi16(v, k128);
        v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(_mm_packus_epi16(v, v), opaque));
    }
    if (x < x1) texturedSpan<Mode::Over, true>(row, x, x1, cx, cy, dx, dy, p, tint);
}

#endif

using SpanFn = void (*)(uint32_t*, int, int, int64_t, int64_t, int64_t, int64_t, const SoftPicture&, const Tint&);

SpanFn spanFor(Mode m, bool white) {
    switch (m) {
        case Mode::Copy: return white ? texturedSpan<Mode::Copy, true> : texturedSpan<Mode::Copy, false>;
#if defined(__SSE2__)
        case Mode::Over: return white ? overSpanPairs : texturedSpan<Mode::Over, false>;
#else
        case Mode::Over: return white ? texturedSpan<Mode::Over, true> : texturedSpan<Mode::Over, false>;
#endif
        case Mode::Add: return white ? texturedSpan<Mode::Add, true> : texturedSpan<Mode::Add, false>;
    }
    return texturedSpan<Mode::Over, false>;
}

} // namespace

int softBlockMap(const SoftPicture& p, std::vector<uint8_t>& out) {
    if (!p.texels || p.w <= 0 || p.h <= 0) {
        out.clear();
        return 0;
    }
    const int n = 1 << kBlockShift;
    const int wide = (p.w + n - 1) >> kBlockShift, high = (p.h + n - 1) >> kBlockShift;
    out.assign(static_cast<size_t>(wide) * static_cast<size_t>(high), 0);
    for (int by = 0; by < high; ++by)
        for (int bx = 0; bx < wide; ++bx) {
            // What a pixel sampling inside the block reads: the block and one texel more
            // to the right and below.
            const int xEnd = std::min(bx * n + n, p.w - 1), yEnd = std::min(by * n + n, p.h - 1);
            bool any = false, all = true;
            for (int y = by * n; y <= yEnd; ++y) {
                const uint32_t* r = p.texels + static_cast<std::ptrdiff_t>(y) * p.pitch;
                for (int x = bx * n; x <= xEnd; ++x) {
                    const uint32_t a = r[x] >> 24;
                    any = any || a != 0;
                    all = all && a == 255;
                }
            }
            out[static_cast<size_t>(by) * wide + bx] =
                static_cast<uint8_t>((any ? kBlockShows : 0) | (all ? kBlockSolid : 0));
        }
    return wide;
}

PixelBox PixelBox::meet(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox softQuadBox(const DrawQuad& q, const OutputMap& map) {
    double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    for (const DrawVertex& v : q.v) {
        const double x = map.left + v.x * map.sx, y = map.top + (map.height - v.y) * map.sy;
        if (std::isnan(x) || std::isnan(y)) return {};
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
    }
    // A pixel is covered by its centre; one more all round leaves room for rounding.
    return {static_cast<int>(std::floor(held(x0))) - 1, static_cast<int>(std::floor(held(y0))) - 1,
            static_cast<int>(std::ceil(held(x1))) + 1, static_cast<int>(std::ceil(held(y1))) + 1};
}

PixelBox softOpaqueBox(const DrawQuad& q, const SoftPicture* picture, const OutputMap& map) {
    if (q.additive || (picture && !picture->opaque)) return {};
    for (const DrawVertex& v : q.v)
        if (v.color.a != 255) return {};
    const DrawVertex &bl = q.v[0], &br = q.v[1], &tr = q.v[2], &tl = q.v[3];
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return {};
    const double xa = map.left + std::min(bl.x, br.x) * map.sx, xb = map.left + std::max(bl.x, br.x) * map.sx;
    const double ya = map.top + (map.height - std::max(bl.y, tl.y)) * map.sy;
    const double yb = map.top + (map.height - std::min(bl.y, tl.y)) * map.sy;
    const PixelBox b{static_cast<int>(std::ceil(held(xa))), static_cast<int>(std::ceil(held(ya))),
                     static_cast<int>(std::floor(held(xb))), static_cast<int>(std::floor(held(yb)))};
    return b.empty() ? PixelBox{} : b;
}

void softFill(const SoftTarget& to, const PixelBox& box, uint32_t xrgb) {
    const PixelBox b = box.meet({0, 0, to.w, to.h});
    if (b.empty()) return;
    const uint32_t px = 0xFF000000u | xrgb;
    for (int y = b.y0; y < b.y1; ++y) std::fill_n(to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch + b.x0, b.x1 - b.x0, px);
}

void softDrawQuad(const SoftTarget& to, const PixelBox& box, const DrawQuad& q, const SoftPicture* picture,
                  const OutputMap& map) {
    const PixelBox clip = box.meet({0, 0, to.w, to.h}).meet(softQuadBox(q, map));
    if (clip.empty()) return;
    const Color4B& c = q.v[0].color;
    const Tint tint{c.r, c.g, c.b, c.a};
    if (tint.a == 0) return;
    if (picture && (!picture->texels || picture->w <= 0 || picture->h <= 0)) return;

    double px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = map.left + q.v[k].x * map.sx;
        py[k] = map.top + (map.height - q.v[k].y) * map.sy;
    }
    const double e1x = px[1] - px[0], e1y = py[1] - py[0], e3x = px[3] - px[0], e3y = py[3] - py[0];
    const double det = e1x * e3y - e1y * e3x;
    if (!(std::fabs(det) > 1e-12)) return;  // collapsed, or not a number
    // Where a pixel lies along the first edge (s) and the last (t), 0..1 inside.
    const Plane s{(py[0] * e3x - px[0] * e3y) / det, e3y / det, -e3x / det};
    const Plane t{(px[0] * e1y - py[0] * e1x) / det, -e1y / det, e1x / det};

    Mode mode = Mode::Over;
    if (q.additive) mode = Mode::Add;
    else if (tint.a == 255 && (!picture || picture->opaque)) mode = Mode::Copy;

    // Texel coordinates in 16.16, texel centres on whole numbers: u * w - 0.5.
    Plane tx, ty;
    if (picture) {
        const double du1 = q.v[1].u - q.v[0].u, du3 = q.v[3].u - q.v[0].u;
        const double dv1 = q.v[1].v - q.v[0].v, dv3 = q.v[3].v - q.v[0].v;
        const double ku = 65536.0 * picture->w, kv = 65536.0 * picture->h;
        tx = {(q.v[0].u + du1 * s.a + du3 * t.a) * ku - 32768, (du1 * s.b + du3 * t.b) * ku, (du1 * s.c + du3 * t.c) * ku};
        ty = {(q.v[0].v + dv1 * s.a + dv3 * t.a) * kv - 32768, (dv1 * s.b + dv3 * t.b) * kv, (dv1 * s.c + dv3 * t.c) * kv};
    }
    const int64_t dtx = picture ? std::llround(heldFixed(tx.b)) : 0, dty = picture ? std::llround(heldFixed(ty.b)) : 0;
    const uint32_t flat = (uint32_t(tint.r) << 16) | (uint32_t(tint.g) << 8) | tint.b;
    const SpanFn span = picture ? spanFor(mode, tint.white() && tint.a == 255) : nullptr;

    for (int y = clip.y0; y < clip.y1; ++y) {
        const double yc = y + 0.5;
        // The row's span from the quad alone, then held to the box.
        int lo = -(1 << 30), hi = 1 << 30;
        narrow(s.a + s.c * yc, s.b, s.c, lo, hi);
        narrow(t.a + t.c * yc, t.b, t.c, lo, hi);
        const int x0 = std::max(lo, clip.x0), x1 = std::min(hi, clip.x1);
        if (x0 >= x1) continue;
        uint32_t* row = to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch;
        if (!picture) {
            if (mode == Mode::Copy) std::fill_n(row + x0, x1 - x0, 0xFF000000u | flat);
            else if (mode == Mode::Over) for (int x = x0; x < x1; ++x) row[x] = over(flat, row[x], tint.a);
            else for (int x = x0; x < x1; ++x) row[x] = added(flat, row[x], tint.a);
            continue;
        }
        // Column x's coordinates are the row's at column 0 plus x steps: the same whatever
        // part of the row is drawn.
        const int64_t tx0 = std::llround(heldFixed(tx.a + tx.c * yc + tx.b * 0.5));
        const int64_t ty0 = std::llround(heldFixed(ty.a + ty.c * yc + ty.b * 0.5));
        const int64_t firstX = tx0 + x0 * dtx, firstY = ty0 + x0 * dty;
        // A straight copy: one texel to one pixel on its centre, opaque, unchanged colour.
        if (mode == Mode::Copy && picture->opaque && tint.white() && dtx == 65536 && dty == 0 && (firstX & 0xFFFF) == 0 &&
            (firstY & 0xFFFF) == 0) {
            const int64_t ix = firstX >> 16, iy = firstY >> 16;
            if (ix >= 0 && ix + (x1 - x0) <= picture->w && iy >= 0 && iy < picture->h) {
                // Opaque texels already have the output's alpha.
                std::memcpy(row + x0, picture->texels + static_cast<std::ptrdiff_t>(iy) * picture->pitch + ix,
                            static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
                continue;
            }
        }
        span(row, x0, x1, firstX, firstY, dtx, dty, *picture, tint);
    }
}

} // namespace tw

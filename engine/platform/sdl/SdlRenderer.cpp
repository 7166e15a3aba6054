#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace tw {

namespace {

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A texture's renderer-side copy, tied to the renderer that made it.
struct SdlGpuTexture : Texture::BackendData {
    SdlGpuTexture(SDL_Texture* t, bool o, TexelBounds c, int width, int height, const SdlRenderer* r,
                  std::weak_ptr<SdlRenderer*> l)
        : texture(t), opaque(o), content(c), w(width), h(height), renderer(r), life(std::move(l)) {}
    ~SdlGpuTexture() override {
        if (texture && !life.expired()) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture;  // null: the pixels could not be had; drawn as the checker
    bool opaque;           // every pixel fully opaque (the checker is)
    TexelBounds content;   // the texels with any alpha
    int w, h;              // in texels
    const SdlRenderer* renderer;
    std::weak_ptr<SdlRenderer*> life;
};

constexpr int kCheckerCells = 8, kCheckerCell = 8;

// A picture that is missing or does not decode shows as a magenta and grey checker while
// the game is developed; a child never sees it: a release build draws nothing there.
#ifdef NDEBUG
constexpr bool kShowChecker = false;
#else
constexpr bool kShowChecker = true;
#endif

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), life_(std::make_shared<SdlRenderer*>(this)) {
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    SDL_FreeSurface(kept_);
    batches_.clear();
    life_.reset();  // from here on, textures that outlive us leave their SDL textures alone
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

Size SdlRenderer::designSize() const {
    if (design_) return *design_;
    return Context::getCurrent().getDirector().getVisibleSize();
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Vec2 SdlRenderer::designToOutput(Vec2 p) const {
    Size d = designSize();
    if (d.width <= 0 || d.height <= 0) return p;
    Rect a = canvasArea(outputSize(), d);
    return {a.origin.x + p.x * a.size.width / d.width, a.origin.y + (d.height - p.y) * a.size.height / d.height};
}

SDL_Texture* SdlRenderer::checkerTexture() {
    if (checker_) return checker_;
    const int n = kCheckerCells * kCheckerCell;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            row[x] = magenta ? 0xFFFF00FFu : 0xFF808080u;
        }
    }
    checker_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    // Sharp cells at any size: the box must read as "missing", not as a blurred smudge.
    if (checker_) SDL_SetTextureScaleMode(checker_, SDL_ScaleModeNearest);
    return checker_;
}

// A texture keeps one renderer copy: drawn by another renderer, it is remade there (one
// renderer lives at a time in the game; tests open one after another).
SDL_Texture* SdlRenderer::textureFor(Texture* t) { return resolve(t).texture; }

SdlRenderer::Resolved SdlRenderer::standIn() {
    if (!kShowChecker) return {nullptr, false, true};
    return {checkerTexture(), true};
}

SdlRenderer::Resolved SdlRenderer::resolve(Texture* t) {
    if (!t || t->isPlaceholder()) return standIn();
    if (auto* g = dynamic_cast<SdlGpuTexture*>(t->gpu.get());
        g && g->renderer == this && !g->life.expired())
        return g->texture ? Resolved{g->texture, g->opaque, false, &g->content, g->w, g->h} : standIn();

    SdlSurfacePixels* px = decodedPixels(t);
    SDL_Texture* tex = px ? SDL_CreateTextureFromSurface(renderer_, px->surface) : nullptr;
    if (!tex) tw::log("renderer: cannot make a texture of \"%s\": %s", t->getPath().c_str(), SDL_GetError());
    else SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const bool opaque = tex && surfaceOpaque(px->surface);
    const TexelBounds content = tex ? surfaceContent(px->surface) : TexelBounds{};
    auto g = std::make_unique<SdlGpuTexture>(tex, opaque, content, tex ? px->surface->w : 0, tex ? px->surface->h : 0,
                                             this, life_);
    const Resolved r = tex ? Resolved{tex, opaque, false, &g->content, g->w, g->h} : standIn();
    t->gpu = std::move(g);
    return r;
}

// Blending costs the rasteriser a read of every pixel it covers; an opaque picture at
// full opacity looks the same without it. Backgrounds cover the whole canvas.
SDL_BlendMode SdlRenderer::blendFor(const DrawQuad& q, bool opaqueTexture) {
    if (q.additive) return SDL_BLENDMODE_ADD;
    if (!opaqueTexture) return SDL_BLENDMODE_BLEND;
    for (const DrawVertex& v : q.v)
        if (v.color.a != 255) return SDL_BLENDMODE_BLEND;
    return SDL_BLENDMODE_NONE;
}

// An upright quad (edges along the axes, as DrawList::addQuad makes them without
// rotation) of one colour, as a source and destination rectangle.
bool SdlRenderer::asBlit(const DrawQuad& q, SDL_Texture* tex, float canvasH, Batch& out) const {
    const DrawVertex &bl = q.v[0], &br = q.v[1], &tr = q.v[2], &tl = q.v[3];
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || br.x <= bl.x || tl.y <= bl.y) return false;
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v) return false;
    for (int k = 1; k < 4; ++k)
        if (!(q.v[k].color == bl.color)) return false;
    out.blit = true;
    out.quads = 1;
    out.color = SDL_Color{bl.color.r, bl.color.g, bl.color.b, bl.color.a};
    out.dst = SDL_FRect{bl.x, canvasH - tl.y, br.x - bl.x, tl.y - bl.y};
    out.flip = static_cast<SDL_RendererFlip>((bl.u > br.u ? SDL_FLIP_HORIZONTAL : 0) |
                                             (tl.v > bl.v ? SDL_FLIP_VERTICAL : 0));
    if (tex) {
        int w = 0, h = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
        float u0 = std::min(bl.u, br.u), u1 = std::max(bl.u, br.u);
        float v0 = std::min(tl.v, bl.v), v1 = std::max(tl.v, bl.v);
        out.src = SDL_Rect{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                           static_cast<int>(std::lround((u1 - u0) * w)), static_cast<int>(std::lround((v1 - v0) * h))};
        if (out.src.w <= 0 || out.src.h <= 0) return false;
    }
    return true;
}

void SdlRenderer::buildBatches(const DrawList& list) {
    const auto& quads = list.quads();
    const Size canvas = designSize();
    verts_.resize(quads.size() * 4);
    batches_.clear();
    const Texture* prevTex = nullptr;
    SDL_BlendMode prevBlend = SDL_BLENDMODE_BLEND;
    Resolved prev{};
    const Texture* resolvedFor = nullptr;
    bool resolvedAny = false, first = true;
    size_t used = 0, maxQuads = 0;
    for (const DrawQuad& q : quads) {
        if (!q.canShow(canvas)) continue;
        // Flat colours have no texture and are opaque where their alpha is.
        if (!resolvedAny || q.texture != resolvedFor) {
            prev = q.texture ? resolve(q.texture) : Resolved{nullptr, true};
            resolvedFor = q.texture;
            resolvedAny = true;
        }
        if (prev.skip) {
            prevTex = q.texture;
            first = false;
            continue;
        }
        DrawQuad cut = q;
        if (!cutToContent(cut, prev)) continue;  // nothing of it shows
        const SDL_BlendMode blend = blendFor(q, prev.opaque);
        if (software_) {
            Batch blit;
            if (asBlit(q, prev.texture, canvas.height, blit)) {
                blit.hold = RefPtr<Texture>(q.texture);
                blit.texture = prev.texture;
                blit.blend = blend;
                blit.bounds = q.bounds();
                batches_.push_back(std::move(blit));
                prevTex = q.texture;
                first = true;  // the next quad starts a run of its own
                continue;
            }
        }
        if (first || q.texture != prevTex || blend != prevBlend) {
            first = false;
            prevTex = q.texture;
            prevBlend = blend;
            SDL_Texture* tex = prev.texture;
            // Two placeholders share the checker, so they still make one run.
            if (batches_.empty() || batches_.back().blit || batches_.back().texture != tex ||
                batches_.back().blend != blend) {
                Batch b;
                b.hold = RefPtr<Texture>(q.texture);
                b.texture = tex;
                b.blend = blend;
                b.firstQuad = static_cast<int>(used);
                b.bounds = q.bounds();
                b.content = cut.bounds();
                batches_.push_back(std::move(b));
            }
        }
        Batch& b = batches_.back();
        ++b.quads;
        b.bounds = unite(b.bounds, q.bounds());
        b.content = unite(b.content, cut.bounds());
        maxQuads = std::max(maxQuads, static_cast<size_t>(b.quads));
        SDL_Vertex* out = &verts_[used * 4];
        for (int k = 0; k < 4; ++k) {
            const DrawVertex& v = q.v[k];
            out[k].position = SDL_FPoint{v.x, canvas.height - v.y};
            out[k].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            out[k].tex_coord = SDL_FPoint{v.u, v.v};
        }
        ++used;
    }
    // Every run reuses the same index pattern from the start: two triangles per quad.
    if (indices_.size() < maxQuads * 6) {
        size_t have = indices_.size() / 6;
        indices_.resize(maxQuads * 6);
        for (size_t k = have; k < maxQuads; ++k) {
            int base = static_cast<int>(k * 4);
            int* idx = &indices_[k * 6];
            idx[0] = base; idx[1] = base + 1; idx[2] = base + 2;
            idx[3] = base; idx[4] = base + 2; idx[5] = base + 3;
        }
    }
}

bool SdlRenderer::cutToContent(DrawQuad& q, const Resolved& r) const {
    if (!trim_ || software_ || !r.content) return true;
    return trimToContent(q, *r.content, r.w, r.h);
}

Rect SdlRenderer::reach(const DrawQuad& q) {
    if (!trim_ || software_ || !q.texture) return q.bounds();
    const Resolved r = resolve(q.texture);
    if (r.skip) return Rect();
    DrawQuad cut = q;
    return cutToContent(cut, r) ? cut.bounds() : Rect();
}

int SdlRenderer::lastUnblendedDrawCalls() const {
    return static_cast<int>(std::count_if(batches_.begin(), batches_.end(),
                                          [](const Batch& b) { return b.blend == SDL_BLENDMODE_NONE; }));
}

// The canvas keeps its shape (bars around it on an output of another shape).
SDL_Rect SdlRenderer::outputArea() const {
    Rect a = canvasArea(outputSize(), designSize());
    return SDL_Rect{static_cast<int>(std::lround(a.origin.x)), static_cast<int>(std::lround(a.origin.y)),
                    static_cast<int>(std::lround(a.size.width)), static_cast<int>(std::lround(a.size.height))};
}

void SdlRenderer::drawBatch(const Batch& b) {
    if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
    else SDL_SetRenderDrawBlendMode(renderer_, b.blend);
    if (b.blit) {
        if (b.texture) {
            SDL_SetTextureColorMod(b.texture, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(b.texture, b.color.a);
            SDL_RenderCopyExF(renderer_, b.texture, &b.src, &b.dst, 0, nullptr, b.flip);
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
        } else {
            SDL_SetRenderDrawColor(renderer_, b.color.r, b.color.g, b.color.b, b.color.a);
            SDL_RenderFillRectF(renderer_, &b.dst);
        }
        return;
    }
    SDL_RenderGeometry(renderer_, b.texture, &verts_[static_cast<size_t>(b.firstQuad) * 4], b.quads * 4,
                       indices_.data(), b.quads * 6);
}

// The frame's batches onto the current target: black, then the canvas's area at its stretch.
// `only` (output pixels) draws just the batches that meet it, under a scissor.
void SdlRenderer::drawBatches(const SDL_Rect* only) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (only) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, only);
    } else {
        SDL_RenderClear(renderer_);
    }
    Size d = designSize();
    if (d.width <= 0 || d.height <= 0) return;
    // The stretch is the renderer's scale over the canvas's area, so a replay after a
    // resize still fits. Viewport and scissor are set at a scale of 1: in pixels.
    SDL_Rect area = outputArea();
    SDL_RenderSetViewport(renderer_, &area);
    Rect reach;
    if (only) {
        SDL_Rect clip{only->x - area.x, only->y - area.y, only->w, only->h};
        SDL_RenderSetClipRect(renderer_, &clip);
        const float px = d.width / float(area.w), py = d.height / float(area.h);
        reach = Rect(clip.x * px, d.height - (clip.y + clip.h) * py, clip.w * px, clip.h * py);
    }
    // Each run under a scissor around what of it shows, within `only`. The scissor is set
    // at a scale of 1, in pixels; the runs are drawn at the stretch.
    const bool cut = trim_ && !software_;
    const SDL_Rect base = only ? SDL_Rect{only->x - area.x, only->y - area.y, only->w, only->h}
                               : SDL_Rect{0, 0, area.w, area.h};
    SDL_Rect current = base;
    bool clipped = only != nullptr;
    const float sx = float(area.w) / d.width, sy = float(area.h) / d.height;
    auto clipTo = [&](const SDL_Rect& r) {
        if (SDL_RectEquals(&r, &current)) return;
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_RenderSetScale(renderer_, sx, sy);
        current = r;
        clipped = true;
    };
    SDL_RenderSetScale(renderer_, sx, sy);
    for (const Batch& b : batches_) {
        if (only && !b.bounds.intersectsRect(reach)) continue;
        if (cut && !b.blit) {
            // Out to whole pixels and one more: a fragment's centre inside what shows is
            // inside the scissor.
            // Held to the output first: a corner far off it (or not a number) stays a
            // number of pixels.
            auto px = [](float v, int limit) {
                return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, float(limit) + 1);
            };
            const int x0 = static_cast<int>(std::floor(px(b.content.getMinX() * sx, area.w))) - 1;
            const int y0 = static_cast<int>(std::floor(px((d.height - b.content.getMaxY()) * sy, area.h))) - 1;
            const int x1 = static_cast<int>(std::ceil(px(b.content.getMaxX() * sx, area.w))) + 1;
            const int y1 = static_cast<int>(std::ceil(px((d.height - b.content.getMinY()) * sy, area.h))) + 1;
            const bool known = std::isfinite(b.content.getMinX() + b.content.getMaxX() + b.content.getMinY() +
                                             b.content.getMaxY());
            const SDL_Rect shows = known ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : base;
            SDL_Rect in;
            if (!SDL_IntersectRect(&shows, &base, &in)) continue;
            clipTo(in);
        } else {
            clipTo(base);
        }
        drawBatch(b);
    }
    SDL_RenderSetScale(renderer_, 1, 1);
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::setKeepCanvas(bool on) {
    if (on == keepCanvas_) return;
    keepCanvas_ = on;
    damage_.invalidate();
    canvasFrame_ = false;
}

void SdlRenderer::setTrimToContent(bool on) {
    if (on == trim_) return;
    trim_ = on;
    damage_.invalidate();
}

void SdlRenderer::setKeepInOutput(bool on) {
    if (on == keepInOutput_) return;
    keepInOutput_ = on;
    canvasW_ = canvasH_ = 0;  // made again the other way at the next frame
}

bool SdlRenderer::keepPicture() {
    if (!keepCanvas_ || canvasWorks_ == Probe::Unsupported) return false;
    const Size d = designSize(), o = outputSize();
    const int w = static_cast<int>(o.width), h = static_cast<int>(o.height);
    if (d.width <= 0 || d.height <= 0 || w <= 0 || h <= 0) return false;
    if (canvasW_ == w && canvasH_ == h) return true;
    // A new output: what it held is gone, and it may keep its content another way.
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    damage_.invalidate();
    canvasFrame_ = false;
    canvasW_ = w;
    canvasH_ = h;
    outputKeeps_ = keepInOutput_ && probeOutputKeeps();
    if (!outputKeeps_) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!canvas_) {
            canvasWorks_ = Probe::Unsupported;
            tw::log("renderer: no texture to keep the picture in (%s); every frame is drawn whole", SDL_GetError());
            return false;
        }
        // Shown one texel to one pixel, copied as it is.
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    }
    canvasWorks_ = probeCanvas() ? Probe::Same : Probe::Unsupported;
    if (canvasWorks_ == Probe::Unsupported) {
        tw::log("renderer: a redrawn part differs from a full redraw here; every frame is drawn whole");
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
        return false;
    }
    return true;
}

// Whether the output still holds what was drawn into it after a present. The swap of a
// software rasteriser copies its one back buffer out and leaves it as it was; a driver that
// flips between buffers hands back an older one. Two frames of near-black are drawn and
// presented, and read back after each present.
bool SdlRenderer::probeOutputKeeps() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (Uint8 shade : {1, 2}) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, shade, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        Uint32 px[2] = {0, 0};
        const SDL_Rect corners[2] = {{0, 0, 1, 1}, {canvasW_ - 1, canvasH_ - 1, 1, 1}};
        for (int k = 0; k < 2; ++k)
            if (SDL_RenderReadPixels(renderer_, &corners[k], SDL_PIXELFORMAT_ARGB8888, &px[k], sizeof px[k]) != 0)
                return false;
        if (px[0] != (0xFF000000u | shade) || px[1] != (0xFF000000u | shade)) return false;
    }
    return true;
}

// Design points to output pixels (origin top-left), out to whole tiles of kTile pixels:
// what a quad covers lies within its corners, filtering reaches no further than the pixel
// beside them, and a software rasteriser that draws a tile one way or another by what is in
// it (Mesa's llvmpipe) then finds in each tile it redraws all it found there in a full redraw.
SDL_Rect SdlRenderer::damagePixels(const Rect& r) const {
    const Size d = designSize();
    const SDL_Rect area = outputArea();
    const float sx = float(area.w) / d.width, sy = float(area.h) / d.height;
    auto down = [](int v) { return v >= 0 ? v / kTile * kTile : -((-v + kTile - 1) / kTile) * kTile; };
    auto up = [&](int v) { return down(v + kTile - 1); };
    int x0 = down(area.x + static_cast<int>(std::floor(r.getMinX() * sx)) - 1);
    int x1 = up(area.x + static_cast<int>(std::ceil(r.getMaxX() * sx)) + 1);
    int y0 = down(area.y + static_cast<int>(std::floor((d.height - r.getMaxY()) * sy)) - 1);
    int y1 = up(area.y + static_cast<int>(std::ceil((d.height - r.getMinY()) * sy)) + 1);
    x0 = std::max(x0, area.x);
    y0 = std::max(y0, area.y);
    x1 = std::min(x1, area.x + area.w);
    y1 = std::min(y1, area.y + area.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The kept picture onto the output, as it is (where the output does not keep it itself).
void SdlRenderer::showCanvas() {
    if (!canvas_) return;
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
}

// The frame onto the output. Little damage over a kept picture: the picture (unless the
// output still holds it), and over it each damaged rectangle, widened to whole tiles,
// cleared and its runs drawn again under a scissor; what was drawn is read back into the
// kept picture where that is a texture. Much damage (or none kept): the frame drawn whole
// straight into the output, since a part would cost as much; a kept texture is filled
// again (read back whole) once a frame's damage is small, for the frames after it.
void SdlRenderer::drawFrame(const DrawList& list) {
    clips_.clear();
    const float share = damage_.whole() ? 1.0f : damagedTiles();
    const bool few = !damage_.whole() && share <= (outputKeeps_ ? kKeepShareInOutput : kKeepShare);
    buildBatches(list);
    redrawnShare_ = few && canvasFrame_ ? share : 1.0f;
    if (few && canvasFrame_) {
        showCanvas();
        for (const SDL_Rect& c : clips_) drawBatches(&c);
    } else {
        drawBatches(nullptr);
        clips_.clear();
        if (few) clips_.push_back(SDL_Rect{0, 0, canvasW_, canvasH_});
        canvasFrame_ = few || outputKeeps_;
    }
    if (outputKeeps_) return;
    for (const SDL_Rect& c : clips_) {
        const size_t pitch = static_cast<size_t>(c.w) * 4;
        if (readBuffer_.size() < pitch * static_cast<size_t>(c.h)) readBuffer_.resize(pitch * static_cast<size_t>(c.h));
        if (SDL_RenderReadPixels(renderer_, &c, SDL_PIXELFORMAT_ARGB8888, readBuffer_.data(), static_cast<int>(pitch)) != 0 ||
            SDL_UpdateTexture(canvas_, &c, readBuffer_.data(), static_cast<int>(pitch)) != 0) {
            canvasFrame_ = false;  // the kept picture is not this frame
            break;
        }
    }
}

// The damage as whole tiles, then as few rectangles of them: runs of tiles along each row,
// a run joined with the same run on the rows below. Returns the share of the canvas's
// tiles damaged.
float SdlRenderer::damagedTiles() {
    const SDL_Rect area = outputArea();
    tiles_.reset(canvasW_, canvasH_, kTile);
    for (const Rect& r : damage_.rects()) {
        const SDL_Rect px = damagePixels(r);
        tiles_.mark(px.x, px.y, px.x + px.w, px.y + px.h);
    }
    const int inArea = std::max(1, ((area.w + kTile - 1) / kTile) * ((area.h + kTile - 1) / kTile));
    tiles_.join([&](int x0, int y0, int x1, int y1) {
        SDL_Rect c{x0 * kTile, y0 * kTile, (x1 - x0) * kTile, (y1 - y0) * kTile};
        SDL_IntersectRect(&c, &area, &c);
        if (c.w > 0 && c.h > 0) clips_.push_back(c);
    });
    return float(tiles_.marked()) / float(inArea);
}

// A few quads with edges between pixels and on pixel centres, a picture scaled, turned
// and filtered, blending and adding, drawn straight into the output and as the damage of a
// frame over a kept picture; the kept picture is used only where both give the same pixels.
bool SdlRenderer::probeCanvas() {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pic) return false;
    const Uint32 colours[9] = {0xFFE01010u, 0xFF10E010u, 0x801010E0u, 0xFFE0E010u, 0x40FFFFFFu,
                               0xFF10E0E0u, 0xFFE010E0u, 0xC0808080u, 0xFF000000u};
    for (int y = 0; y < 3; ++y)
        std::memcpy(static_cast<Uint8*>(pic->pixels) + y * pic->pitch, colours + y * 3, 3 * sizeof(Uint32));
    RefPtr<Texture> picture(Texture::create("(canvas probe)", 3, 3));
    picture->pixels = std::make_unique<SdlSurfacePixels>(pic);

    const Size d = designSize();
    const float top = d.height;
    Affine turned;
    turned.a = 0.96f; turned.b = 0.28f; turned.c = -0.28f; turned.d = 0.96f;
    turned.tx = 14.25f; turned.ty = top - 20.5f;
    const Rect all(0, 0, 1, 1);
    DrawList list;
    list.addQuad(nullptr, Affine{}, Rect(0, 0, d.width, d.height), all, Color4B{40, 60, 80, 255}, 0);
    // Stretched across the edge of the damage: a clipped stretch must sample as a whole one.
    list.addQuad(picture.get(), Affine{}, Rect(0.5f, top - 57.5f, 113.0f, 37.0f), all, Color4B{255, 255, 255, 255}, 0);
    list.addQuad(nullptr, Affine{}, Rect(2.5f, top - 10.5f, 11.0f, 7.0f), all, Color4B{200, 40, 40, 255}, 0);
    list.addQuad(nullptr, Affine{}, Rect(6.25f, top - 11.25f, 9.5f, 9.5f), all, Color4B{30, 200, 60, 150}, 0);
    list.addQuad(picture.get(), Affine{}, Rect(1.5f, top - 21.5f, 10.5f, 6.5f), all, Color4B{255, 255, 255, 220}, 0);
    list.addQuad(picture.get(), turned, Rect(0, 0, 9.0f, 7.5f), Rect(1, 0, -1, 1), Color4B{255, 200, 255, 255}, 0);
    list.addQuad(nullptr, Affine{}, Rect(12.0f, top - 20.0f, 9.0f, 8.0f), all, Color4B{90, 90, 200, 255}, 0, true);
    DrawList background;
    background.quads().assign(list.quads().begin(), list.quads().begin() + 2);

    const SDL_Rect area = outputArea();
    const SDL_Rect probe{area.x, area.y, std::min(area.w, 2 * kTile), std::min(area.h, kTile)};
    const size_t bytes = static_cast<size_t>(probe.w) * static_cast<size_t>(probe.h) * 4;
    std::vector<Uint8> direct(bytes), kept(bytes);
    auto read = [&](std::vector<Uint8>& into) {
        return SDL_RenderReadPixels(renderer_, &probe, SDL_PIXELFORMAT_ARGB8888, into.data(), probe.w * 4) == 0;
    };
    buildBatches(list);
    drawBatches(nullptr);
    bool same = read(direct);
    damage_.invalidate();
    canvasFrame_ = false;
    for (int i = 0; i < 2; ++i) {  // drawn whole, then kept
        damage_.update(background, d);
        drawFrame(background);
    }
    damage_.update(list, d);
    drawFrame(list);
    same = same && canvasFrame_ && !damage_.whole() && read(kept) && kept == direct;
    damage_.invalidate();
    canvasFrame_ = false;
    batches_.clear();
    return same;
}

void SdlRenderer::present() {
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
    presentAgain_ = false;
    haveFrame_ = true;
    if (waitEachFrame_) {
        // Reading one pixel back cannot finish before everything queued is drawn.
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &px, sizeof px);
    }
}

void SdlRenderer::render(const DrawList& list) {
    ++framesRendered_;
    SDL_FreeSurface(kept_);
    kept_ = nullptr;
    if (keepPicture()) {
        damage_.update(list, designSize(), this);
        // Nothing changed: the output still shows this very picture.
        redrawnShare_ = 0;
        if (damage_.none() && haveFrame_ && !keepNext_ && !presentAgain_) return;
        drawFrame(list);
    } else {
        canvasFrame_ = false;
        buildBatches(list);
        drawBatches(nullptr);
        redrawnShare_ = 1;
    }
    if (keepNext_) kept_ = readBack();
    keepNext_ = false;
    present();
}

// The back buffer is undefined after a present, so the last frame is either the copy
// read before it (keepNextFrame), the kept picture shown again, or drawn again from the
// geometry it was made of (its textures are held until the next frame), and read back.
SDL_Surface* SdlRenderer::captureLastFrame() {
    if (!haveFrame_) return nullptr;
    if (kept_) return SDL_DuplicateSurface(kept_);
    if (canvasFrame_) showCanvas();
    else drawBatches(nullptr);
    return readBack();
}

SDL_Surface* SdlRenderer::fullRedrawOf(const DrawList& list) {
    // Where the output is the kept picture, it is set aside and put back after.
    SDL_Texture* aside = nullptr;
    if (outputKeeps_ && canvasFrame_) {
        aside = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, canvasW_, canvasH_);
        const size_t pitch = static_cast<size_t>(canvasW_) * 4;
        readBuffer_.resize(std::max(readBuffer_.size(), pitch * static_cast<size_t>(canvasH_)));
        if (!aside || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readBuffer_.data(), static_cast<int>(pitch)) != 0 ||
            SDL_UpdateTexture(aside, nullptr, readBuffer_.data(), static_cast<int>(pitch)) != 0) {
            if (aside) SDL_DestroyTexture(aside);
            aside = nullptr;
            damage_.invalidate();  // lost: the next frame is drawn whole
            canvasFrame_ = false;
        }
    }
    const bool trim = trim_;
    trim_ = false;
    buildBatches(list);
    drawBatches(nullptr);
    trim_ = trim;
    SDL_Surface* s = readBack();
    if (aside) {
        SDL_SetTextureBlendMode(aside, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(aside, SDL_ScaleModeNearest);
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderCopy(renderer_, aside, nullptr, nullptr);
        SDL_DestroyTexture(aside);
    }
    return s;
}

// The canvas only, never the bars beside it, at the canvas's own size: a photo is the
// same picture in any window shape and in full screen.
SDL_Surface* SdlRenderer::readBack() {
    const Size d = designSize();
    const Rect a = canvasArea(outputSize(), d);
    const SDL_Rect area{static_cast<int>(std::lround(a.origin.x)), static_cast<int>(std::lround(a.origin.y)),
                        static_cast<int>(std::lround(a.size.width)), static_cast<int>(std::lround(a.size.height))};
    const int w = static_cast<int>(std::lround(d.width)), h = static_cast<int>(std::lround(d.height));
    if (area.w <= 0 || area.h <= 0 || w <= 0 || h <= 0) return nullptr;
    const bool exact = area.w == w && area.h == h;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, exact ? 24 : 32,
                                                    exact ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, &area, s->format->format, s->pixels, s->pitch) != 0) {
        tw::log("renderer: cannot read the frame back: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (exact) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (out) scaleLinear(s, out);
    SDL_FreeSurface(s);
    return out;
}

bool SdlRenderer::readLastFrame(FramePixels& out) {
    // The copy read before the present is taken as it is, not duplicated first.
    SDL_Surface* s = kept_ ? kept_ : captureLastFrame();
    if (!s) {
        tw::log("renderer: no frame to read back");
        return false;
    }
    framePixelsOf(s, out);
    if (s != kept_) SDL_FreeSurface(s);
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    return saveFrame(captureLastFrame(), path);
}

} // namespace tw

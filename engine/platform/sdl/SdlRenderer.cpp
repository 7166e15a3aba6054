#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/scene/Director.h"

namespace tw {

namespace {

// A texture's renderer-side copy, tied to the renderer that made it.
struct SdlGpuTexture : Texture::BackendData {
    SdlGpuTexture(SDL_Texture* t, bool o, const SdlRenderer* r, std::weak_ptr<SdlRenderer*> l)
        : texture(t), opaque(o), renderer(r), life(std::move(l)) {}
    ~SdlGpuTexture() override {
        if (texture && !life.expired()) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture;  // null: the pixels could not be had; drawn as the checker
    bool opaque;           // every pixel fully opaque (the checker is)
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
    return Director::getInstance()->getVisibleSize();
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
        return g->texture ? Resolved{g->texture, g->opaque} : standIn();

    // A window's pictures are decoded when loaded; offscreen, or loaded before a drawing
    // backend was installed, a texture has only the size its file's header gave, so decode
    // it now: the picture that was measured, not a larger one put in its place since.
    auto* px = dynamic_cast<SdlSurfacePixels*>(t->pixels.get());
    int w = 0, h = 0;
    if (!px && readImageSize(t->getPath(), w, h) && w == t->getPixelsWide() && h == t->getPixelsHigh()) {
        if (SDL_Surface* s = loadImageSurface(t->getPath())) {
            t->pixels = std::make_unique<SdlSurfacePixels>(s);
            px = static_cast<SdlSurfacePixels*>(t->pixels.get());
        }
    }
    SDL_Texture* tex = px ? SDL_CreateTextureFromSurface(renderer_, px->surface) : nullptr;
    if (!tex) tw::log("renderer: cannot make a texture of \"%s\": %s", t->getPath().c_str(), SDL_GetError());
    else SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const bool opaque = tex && surfaceOpaque(px->surface);
    t->gpu = std::make_unique<SdlGpuTexture>(tex, opaque, this, life_);
    return tex ? Resolved{tex, opaque} : standIn();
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

namespace {
// Nothing of it can show: fully transparent, or wholly off the canvas.
bool invisible(const DrawQuad& q, const Size& canvas) {
    if (q.v[0].color.a == 0 && q.v[1].color.a == 0 && q.v[2].color.a == 0 && q.v[3].color.a == 0) return true;
    float x0 = q.v[0].x, x1 = q.v[0].x, y0 = q.v[0].y, y1 = q.v[0].y;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, q.v[k].x); x1 = std::max(x1, q.v[k].x);
        y0 = std::min(y0, q.v[k].y); y1 = std::max(y1, q.v[k].y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= canvas.width || y0 >= canvas.height;
}
} // namespace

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
    bool first = true;
    size_t used = 0, maxQuads = 0;
    for (const DrawQuad& q : quads) {
        if (invisible(q, canvas)) continue;
        // Flat colours have no texture and are opaque where their alpha is.
        if (first || q.texture != prevTex) prev = q.texture ? resolve(q.texture) : Resolved{nullptr, true};
        if (prev.skip) {
            prevTex = q.texture;
            first = false;
            continue;
        }
        const SDL_BlendMode blend = blendFor(q, prev.opaque);
        if (software_) {
            Batch blit;
            if (asBlit(q, prev.texture, canvas.height, blit)) {
                blit.hold = RefPtr<Texture>(q.texture);
                blit.texture = prev.texture;
                blit.blend = blend;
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
                batches_.push_back(std::move(b));
            }
        }
        Batch& b = batches_.back();
        ++b.quads;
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

int SdlRenderer::lastUnblendedDrawCalls() const {
    return static_cast<int>(std::count_if(batches_.begin(), batches_.end(),
                                          [](const Batch& b) { return b.blend == SDL_BLENDMODE_NONE; }));
}

void SdlRenderer::drawBatches() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Size d = designSize(), o = outputSize();
    if (d.width <= 0 || d.height <= 0) return;
    // The canvas keeps its shape (bars around it on an output of another shape); the stretch
    // is the renderer's scale over that area, so a replay after a resize still fits.
    Rect a = canvasArea(o, d);
    SDL_Rect area{static_cast<int>(std::lround(a.origin.x)), static_cast<int>(std::lround(a.origin.y)),
                  static_cast<int>(std::lround(a.size.width)), static_cast<int>(std::lround(a.size.height))};
    SDL_RenderSetViewport(renderer_, &area);
    SDL_RenderSetScale(renderer_, float(area.w) / d.width, float(area.h) / d.height);
    for (const Batch& b : batches_) {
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
            continue;
        }
        SDL_RenderGeometry(renderer_, b.texture, &verts_[static_cast<size_t>(b.firstQuad) * 4], b.quads * 4,
                           indices_.data(), b.quads * 6);
    }
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::render(const DrawList& list) {
    buildBatches(list);
    drawBatches();
    SDL_FreeSurface(kept_);
    kept_ = nullptr;
    if (keepNext_) kept_ = readBack();
    keepNext_ = false;
    SDL_RenderPresent(renderer_);
    haveFrame_ = true;
    if (waitEachFrame_) {
        // Reading one pixel back cannot finish before everything queued is drawn.
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &px, sizeof px);
    }
}

// The back buffer is undefined after a present, so the last frame is either the copy
// read before it (keepNextFrame), or drawn again from the geometry it was made of (its
// textures are held until the next frame) and read back.
SDL_Surface* SdlRenderer::captureLastFrame() {
    if (!haveFrame_) return nullptr;
    if (kept_) return SDL_DuplicateSurface(kept_);
    drawBatches();
    return readBack();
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

// Bilinear, with the edges held (SDL_SoftStretchLinear reads past the last column when it
// enlarges, which brought in black): ARGB8888 in, RGB24 out.
void SdlRenderer::scaleLinear(SDL_Surface* from, SDL_Surface* to) {
    const int sw = from->w, sh = from->h;
    auto axis = [](int i, int dst, int src, int& a, int& b, int& wb) {
        const float f = std::clamp((float(i) + 0.5f) * float(src) / float(dst) - 0.5f, 0.0f, float(src - 1));
        a = static_cast<int>(f);
        b = std::min(a + 1, src - 1);
        wb = static_cast<int>((f - float(a)) * 256.0f);
    };
    for (int y = 0; y < to->h; ++y) {
        int y0, y1, wy;
        axis(y, to->h, sh, y0, y1, wy);
        const auto* r0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y0 * from->pitch);
        const auto* r1 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y1 * from->pitch);
        Uint8* out = static_cast<Uint8*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < to->w; ++x) {
            int x0, x1, wx;
            axis(x, to->w, sw, x0, x1, wx);
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;  // red, green, blue of 0xAARRGGBB
                auto at = [shift](const Uint32* row, int i) { return static_cast<int>((row[i] >> shift) & 0xFF); };
                const int top = at(r0, x0) * (256 - wx) + at(r0, x1) * wx;
                const int bottom = at(r1, x0) * (256 - wx) + at(r1, x1) * wx;
                out[x * 3 + c] = static_cast<Uint8>((top * (256 - wy) + bottom * wy + (1 << 15)) >> 16);
            }
        }
    }
}

bool SdlRenderer::readLastFrame(FramePixels& out) {
    // The copy read before the present is taken as it is, not duplicated first.
    SDL_Surface* s = kept_ ? kept_ : captureLastFrame();
    if (!s) {
        tw::log("renderer: no frame to read back");
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    const size_t row = static_cast<size_t>(s->w) * 3;
    out.rgb.resize(row * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgb.data() + row * static_cast<size_t>(y), static_cast<const Uint8*>(s->pixels) + y * s->pitch, row);
    if (s != kept_) SDL_FreeSurface(s);
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    SDL_Surface* s = captureLastFrame();
    if (!s) {
        tw::log("renderer: no frame to write to %s", path.c_str());
        return false;
    }
    // An earlier picture is replaced whole or not at all.
    const bool ok = writePngFast(s, path);
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tw

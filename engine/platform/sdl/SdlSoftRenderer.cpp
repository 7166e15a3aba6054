#include "engine/platform/sdl/SdlSoftRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/QuadTrim.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace tw {

namespace {

// What this renderer keeps of a texture: its decoded texels as they are, and what of them
// has any alpha.
struct SoftTexels : Texture::BackendData {
    const SDL_Surface* surface = nullptr;  // the texture's own pixels, which it owns
    SoftPicture picture;
    std::vector<uint8_t> blocks;
    TexelBounds content;
    bool usable = false;
};

// A picture that is missing or does not decode shows as a magenta and grey checker while
// the game is developed, as the OpenGL renderer shows it; a release build draws nothing.
#ifdef NDEBUG
constexpr bool kShowChecker = false;
#else
constexpr bool kShowChecker = true;
#endif

const SoftPicture* checker() {
    constexpr int kCells = 8, kCell = 8, n = kCells * kCell;
    static const std::vector<uint32_t> texels = [] {
        std::vector<uint32_t> t(static_cast<size_t>(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                t[static_cast<size_t>(y) * n + x] = ((x / kCell + y / kCell) % 2 == 0) ? 0xFFFF00FFu : 0xFF808080u;
        return t;
    }();
    static const std::vector<uint8_t> blocks = [] {
        std::vector<uint8_t> b;
        softBlockMap(SoftPicture{texels.data(), n, n, n, true}, b);
        return b;
    }();
    static const SoftPicture picture{texels.data(), n, n, n, true, blocks.data(), n >> kBlockShift};
    return &picture;
}

const TexelBounds kCheckerContent{0, 0, 64, 64};

// What of `q` can change a pixel, in design points, into `out`; false when nothing can. For
// a quad as DrawList::addQuad makes it (u along its first edge, v along its last): the
// texels with any alpha and one more all round (as far as filtering reaches), on the
// parallelogram of its first, second and last corners, as SoftRaster maps it. A turned
// node's fourth corner, rounded a little otherwise, changes nothing here (QuadTrim, which
// must keep OpenGL's corners exact, leaves such a quad whole).
bool contentReach(const DrawQuad& q, const TexelBounds& content, int wide, int high, Rect& out) {
    const DrawVertex* v = q.v;
    float s0, s1, t0, t1;
    const ContentPart part = contentFractions(q, content, wide, high, s0, s1, t0, t1);
    if (part == ContentPart::Nothing) return false;
    if (part == ContentPart::Whole) {
        out = q.bounds();
        return true;
    }
    const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y, fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (float s : {s0, s1})
        for (float t : {t0, t1}) {
            const float x = v[0].x + s * ex + t * fx, y = v[0].y + s * ey + t * fy;
            x0 = std::min(x0, x); x1 = std::max(x1, x);
            y0 = std::min(y0, y); y1 = std::max(y1, y);
        }
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// A frame damaging nearly all of the canvas is drawn whole, as one box.
constexpr float kWholeShare = 0.95f;

} // namespace

// Room for the busiest screen from the start, so that a steady frame allocates nothing
// when its counts first reach a new high.
SdlSoftRenderer::SdlSoftRenderer(SDL_Window* window) : window_(window) {
    prepared_.reserve(2048);
    boxes_.reserve(1024);
    rects_.reserve(1024);
}

Size SdlSoftRenderer::designSize() const {
    if (design_) return *design_;
    return Context::getCurrent().getDirector().getVisibleSize();
}

void SdlSoftRenderer::setOutputSize(int w, int h) {
    offscreenW_ = std::max(0, w);
    offscreenH_ = std::max(0, h);
}

Size SdlSoftRenderer::outputSize() const {
    int w = offscreenW_, h = offscreenH_;
    if (window_) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
#else
        SDL_GetWindowSize(window_, &w, &h);
#endif
    } else if (w == 0 || h == 0) {
        const Size d = designSize();
        w = static_cast<int>(std::lround(d.width));
        h = static_cast<int>(std::lround(d.height));
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

OutputMap SdlSoftRenderer::outputMap() const {
    const Size d = designSize();
    const Rect a = canvasArea(Size(float(w_), float(h_)), d);
    OutputMap m;
    m.left = std::lround(a.origin.x);
    m.top = std::lround(a.origin.y);
    m.sx = d.width > 0 ? std::lround(a.size.width) / double(d.width) : 1;
    m.sy = d.height > 0 ? std::lround(a.size.height) / double(d.height) : 1;
    m.height = d.height;
    return m;
}

// The output's pixels the canvas covers; the bars beside it stay black.
PixelBox SdlSoftRenderer::canvasBox() const {
    const Rect a = canvasArea(Size(float(w_), float(h_)), designSize());
    const int x = static_cast<int>(std::lround(a.origin.x)), y = static_cast<int>(std::lround(a.origin.y));
    return PixelBox{x, y, x + static_cast<int>(std::lround(a.size.width)), y + static_cast<int>(std::lround(a.size.height))}
        .meet({0, 0, w_, h_});
}

// Out to whole pixels and one more all round, within the canvas.
PixelBox SdlSoftRenderer::toPixels(const Rect& r) const {
    DrawQuad q;
    q.v[0].x = r.getMinX(); q.v[0].y = r.getMinY();
    q.v[1].x = r.getMaxX(); q.v[1].y = r.getMinY();
    q.v[2].x = r.getMaxX(); q.v[2].y = r.getMaxY();
    q.v[3].x = r.getMinX(); q.v[3].y = r.getMaxY();
    return softQuadBox(q, outputMap()).meet(canvasBox());
}

const SoftPicture* SdlSoftRenderer::pictureFor(Texture* t, const TexelBounds** content) {
    if (content) *content = nullptr;
    if (!t) return nullptr;
    auto* kept = dynamic_cast<SoftTexels*>(t->gpu.get());
    auto* have = dynamic_cast<SdlSurfacePixels*>(t->pixels.get());
    if (!kept || kept->surface != (have ? have->surface : nullptr)) {
        // New, drawn by another renderer before, or its pixels were replaced since. A
        // picture that could not be had is not tried again every frame.
        SdlSurfacePixels* px = have ? have : decodedPixels(t);
        auto made = std::make_unique<SoftTexels>();
        SDL_Surface* s = px ? px->surface : nullptr;
        made->surface = s;
        if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && s->w > 0 && s->h > 0 && !SDL_MUSTLOCK(s)) {
            made->picture = SoftPicture{static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4,
                                        surfaceOpaque(s)};
            made->picture.blocksWide = softBlockMap(made->picture, made->blocks);
            made->picture.blocks = made->blocks.empty() ? nullptr : made->blocks.data();
            made->content = surfaceContent(s);
            made->usable = true;
        } else if (!t->isPlaceholder()) {
            tw::log("renderer: no pixels to draw \"%s\" with", t->getPath().c_str());
        }
        kept = made.get();
        t->gpu = std::move(made);
    }
    if (!kept->usable) {
        if (!kShowChecker) return nullptr;
        if (content) *content = &kCheckerContent;
        return checker();
    }
    if (content) *content = &kept->content;
    return &kept->picture;
}

Rect SdlSoftRenderer::reach(const DrawQuad& q) {
    if (!q.texture) return q.bounds();
    const TexelBounds* content = nullptr;
    const SoftPicture* p = pictureFor(q.texture, &content);
    Rect r;
    return p && contentReach(q, *content, p->w, p->h, r) ? r : Rect();
}

// The window's own pixels are the kept picture where they are 32-bit xRGB, as X11's are:
// drawn there, nothing is copied before it is shown. Elsewhere (offscreen, or another
// format) the picture is kept here and copied to the window.
bool SdlSoftRenderer::fitOutput() {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (window_ && !surface && !loggedNoSurface_) {
        tw::log("renderer: no window surface to show the frame on: %s", SDL_GetError());
        loggedNoSurface_ = true;
    }
    const bool direct = surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
                        surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu &&
                        surface->pitch % 4 == 0 && !SDL_MUSTLOCK(surface);
    int w, h;
    if (surface) {
        w = surface->w;
        h = surface->h;
    } else {
        const Size o = outputSize();
        w = static_cast<int>(o.width);
        h = static_cast<int>(o.height);
    }
    w = std::max(0, w);
    h = std::max(0, h);
    uint32_t* at = direct ? static_cast<uint32_t*>(surface->pixels) : nullptr;
    const int pitch = direct ? surface->pitch / 4 : w;
    if (w == w_ && h == h_ && surface == surface_ && direct == direct_ && (direct || !pixels_.empty())) return false;
    // A new output (or the window's pixels were made again): nothing is kept.
    surface_ = surface;
    direct_ = direct;
    w_ = w;
    h_ = h;
    if (direct) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        target_ = SoftTarget{at, w, h, pitch};
    } else {
        pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
        target_ = SoftTarget{pixels_.data(), w, h, w};
    }
    softFill(target_, {0, 0, w_, h_}, 0);
    damage_.invalidate();
    return true;
}

float SdlSoftRenderer::damagedBoxes() {
    boxes_.clear();
    const PixelBox all = canvasBox();
    if (all.empty()) return 0;
    tiles_.reset(all.x1 - all.x0, all.y1 - all.y0, kTile);
    for (const Rect& r : damage_.rects()) {
        const PixelBox b = toPixels(r);
        if (!b.empty()) tiles_.mark(b.x0 - all.x0, b.y0 - all.y0, b.x1 - all.x0, b.y1 - all.y0);
    }
    tiles_.join([&](int x0, int y0, int x1, int y1) {
        boxes_.push_back(
            PixelBox{all.x0 + x0 * kTile, all.y0 + y0 * kTile, all.x0 + x1 * kTile, all.y0 + y1 * kTile}.meet(all));
    });
    return float(tiles_.marked()) / float(std::max(1, tiles_.tiles()));
}

void SdlSoftRenderer::prepare(const DrawList& list) {
    prepared_.clear();
    const Size canvas = designSize();
    const OutputMap map = outputMap();
    const PixelBox all = canvasBox();
    for (const DrawQuad& q : list.quads()) {
        if (!q.canShow(canvas)) continue;
        Prepared p;
        p.quad = &q;
        if (q.texture) {
            const TexelBounds* content = nullptr;
            p.picture = pictureFor(q.texture, &content);
            if (!p.picture) continue;
            // Beyond what of its picture has any alpha a sprite changes nothing.
            Rect shows;
            if (!contentReach(q, *content, p.picture->w, p.picture->h, shows)) continue;
            p.reach = toPixels(shows).meet(softQuadBox(q, map));
        } else {
            p.reach = softQuadBox(q, map);
        }
        p.reach = p.reach.meet(all);
        p.opaque = softOpaqueBox(q, p.picture, map);
        if (!p.reach.empty()) prepared_.push_back(p);
    }
}

void SdlSoftRenderer::drawBox(const SoftTarget& to, const PixelBox& box) const {
    const OutputMap map = outputMap();
    // The black under the canvas is left out where the first thing drawn covers it all (a
    // screen's background).
    const auto first = std::find_if(prepared_.begin(), prepared_.end(),
                                    [&](const Prepared& p) { return !p.reach.meet(box).empty(); });
    if (first == prepared_.end() || !first->opaque.holds(box)) softFill(to, box, 0);
    for (const Prepared& p : prepared_) {
        const PixelBox b = p.reach.meet(box);
        if (!b.empty()) softDrawQuad(to, b, *p.quad, p.picture, map);
    }
}

void SdlSoftRenderer::render(const DrawList& list) {
    ++framesRendered_;
    const bool fresh = fitOutput();
    const SoftTarget target = target_;
    damage_.update(list, designSize(), this);
    if (damage_.none() && haveFrame_ && !presentAgain_ && !fresh) {
        redrawnShare_ = 0;
        return;
    }
    prepare(list);
    const float share = damage_.whole() || fresh ? 1.0f : damagedBoxes();
    if (share > kWholeShare) {
        softFill(target, {0, 0, w_, h_}, 0);  // the bars
        drawBox(target, canvasBox());
        redrawnShare_ = 1;
        boxes_.assign(1, PixelBox{0, 0, w_, h_});
    } else {
        for (const PixelBox& b : boxes_) drawBox(target, b);
        redrawnShare_ = share;
    }
    haveFrame_ = true;
    if (presentAgain_) boxes_.assign(1, PixelBox{0, 0, w_, h_});
    show(boxes_);
}

// The redrawn boxes onto the window's surface (unless drawn there), and only they are sent
// to the screen.
void SdlSoftRenderer::show(const std::vector<PixelBox>& boxes) {
    presentAgain_ = false;
    if (!window_) {  // offscreen: the frame is kept, as a window would have been shown it
        if (!boxes.empty()) ++framesPresented_;
        return;
    }
    if (!surface_) return;
    rects_.clear();
    const PixelBox onto{0, 0, std::min(w_, surface_->w), std::min(h_, surface_->h)};
    SDL_Surface* from = direct_ ? nullptr
                                : SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (from) SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (const PixelBox& box : boxes) {
        const PixelBox b = box.meet(onto);
        if (b.empty()) continue;
        SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        if (from) {
            SDL_Rect dst = r;
            SDL_BlitSurface(from, &r, surface_, &dst);
        }
        rects_.push_back(r);
    }
    SDL_FreeSurface(from);
    if (rects_.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0) ++framesPresented_;
}

// The canvas of `pixels` (an output's worth), at the design size, as RGB24.
SDL_Surface* SdlSoftRenderer::readCanvas(const SoftTarget& pixels) const {
    const Size d = designSize();
    const PixelBox a = canvasBox();
    const int w = static_cast<int>(std::lround(d.width)), h = static_cast<int>(std::lround(d.height));
    if (a.empty() || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* area = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.pixels + static_cast<std::ptrdiff_t>(a.y0) * pixels.pitch + a.x0, a.x1 - a.x0, a.y1 - a.y0, 32,
        pixels.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (area && out) {
        if (area->w == w && area->h == h) {
            for (int y = 0; y < h; ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(area->pixels) + y * area->pitch);
                Uint8* dst = static_cast<Uint8*>(out->pixels) + y * out->pitch;
                for (int x = 0; x < w; ++x) {
                    dst[x * 3] = static_cast<Uint8>(src[x] >> 16);
                    dst[x * 3 + 1] = static_cast<Uint8>(src[x] >> 8);
                    dst[x * 3 + 2] = static_cast<Uint8>(src[x]);
                }
            }
        } else {
            scaleLinear(area, out);
        }
    }
    SDL_FreeSurface(area);
    return out;
}

SDL_Surface* SdlSoftRenderer::captureLastFrame() {
    if (!haveFrame_) return nullptr;
    return readCanvas(target_);
}

SDL_Surface* SdlSoftRenderer::fullRedrawOf(const DrawList& list) {
    fitOutput();
    prepare(list);
    std::vector<uint32_t> whole(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0xFF000000u);
    const SoftTarget t{whole.data(), w_, h_, w_};
    drawBox(t, canvasBox());
    return readCanvas(t);
}

bool SdlSoftRenderer::readLastFrame(FramePixels& out) {
    SDL_Surface* s = captureLastFrame();
    if (!s) {
        tw::log("renderer: no frame to read back");
        return false;
    }
    framePixelsOf(s, out);
    SDL_FreeSurface(s);
    return true;
}

bool SdlSoftRenderer::saveScreenshot(const std::string& path) {
    return saveFrame(captureLastFrame(), path);
}

} // namespace tw

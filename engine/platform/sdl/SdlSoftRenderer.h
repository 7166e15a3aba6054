#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/FrameDamage.h"
#include "engine/render/QuadTrim.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/TileGrid.h"

namespace tw {

// Draws a sorted DrawList on the CPU (engine/render/SoftRaster.h) into a picture it keeps,
// and shows it on a window's surface. The desktop draws with it where OpenGL is itself a
// software rasteriser: a general one spends most of a frame on what a 2D game never asks
// of it, while this one copies an opaque background a row at a time and skips the
// transparent margins of sprites.
//
// The canvas fills the output as SdlRenderer stretches it (exact fit, bars around an
// output of another shape), y flipped. Every frame is compared with the last one
// (engine/render/FrameDamage.h, a quad reaching only what of its picture has any alpha)
// and only its damage is drawn again: the damaged rectangles, out to whole tiles of 16
// pixels, are cleared and every quad that meets them drawn there. A pixel's value never depends on the part
// drawn, so the kept picture is a full redraw's pixel for pixel at any size of damage.
// The picture is kept in the window's own pixels where their format allows, and only the
// damaged rectangles go to the screen (SDL_UpdateWindowSurfaceRects); a frame in which
// nothing changed shows nothing new.
//
// Without a window (offscreen) frames are drawn and kept, to be read back, never shown.
// Pictures are decoded when first drawn if they were not when loaded; one that cannot be
// decoded draws nothing.
class SdlSoftRenderer : public Renderer, private QuadReach {
public:
    // `window` may be null: offscreen, at the design size unless setOutputSize says otherwise.
    explicit SdlSoftRenderer(SDL_Window* window);
    SdlSoftRenderer(const SdlSoftRenderer&) = delete;
    SdlSoftRenderer& operator=(const SdlSoftRenderer&) = delete;

    void render(const DrawList& list) override;
    bool saveScreenshot(const std::string& path) override;
    bool readLastFrame(FramePixels& out) override;
    void presentAgain() override { presentAgain_ = true; }

    // The canvas that fills the output; until set, the director's design size.
    void setDesignSize(Size s) { design_ = s; }
    Size designSize() const;
    // Offscreen only: the output's size in pixels (0 x 0: the design size).
    void setOutputSize(int w, int h);
    Size outputSize() const;

    // Frames handed to render(), and those of them that changed what is shown (offscreen:
    // that would have).
    uint64_t framesRendered() const { return framesRendered_; }
    uint64_t framesPresented() const { return framesPresented_; }
    const FrameDamage& lastDamage() const { return damage_; }
    // The share of the canvas's pixels the last frame drew again: 1 when drawn whole, 0
    // when nothing changed.
    float lastRedrawnShare() const { return redrawnShare_; }

    // The last frame's canvas as an RGB24 surface of the design size, without bars (the
    // caller frees it); null before the first frame.
    SDL_Surface* captureLastFrame();
    // What drawing `list` whole gives, read as captureLastFrame reads (the caller frees it);
    // the kept picture and its damage are left as they are.
    SDL_Surface* fullRedrawOf(const DrawList& list);

private:
    // A quad of this frame that shows, with its picture and the pixels it can change.
    struct Prepared {
        const DrawQuad* quad = nullptr;
        const SoftPicture* picture = nullptr;  // null: a flat colour
        PixelBox reach;
        PixelBox opaque;  // what it sets whatever was under it
    };
    // The picture `t` is drawn with; null when it draws nothing (no pixels to be had).
    const SoftPicture* pictureFor(Texture* t, const TexelBounds** content);
    Rect reach(const DrawQuad& q) override;
    OutputMap outputMap() const;
    PixelBox canvasBox() const;
    PixelBox toPixels(const Rect& design) const;
    // Sizes the kept picture to the output; true when it was made again (nothing kept).
    bool fitOutput();
    void prepare(const DrawList& list);
    // Black over `box`, then every prepared quad that meets it, into `to`.
    void drawBox(const SoftTarget& to, const PixelBox& box) const;
    void show(const std::vector<PixelBox>& boxes);
    SDL_Surface* readCanvas(const SoftTarget& pixels) const;

    SDL_Window* window_;
    std::optional<Size> design_;
    int offscreenW_ = 0, offscreenH_ = 0;
    std::vector<uint32_t> pixels_;  // the kept picture, 0xFFRRGGBB, unless it is the window's own
    SDL_Surface* surface_ = nullptr;  // the window's, as last found
    bool direct_ = false;             // drawn straight into surface_
    SoftTarget target_;               // where frames are drawn and kept
    int w_ = 0, h_ = 0;
    // Damage is joined on a grid of small tiles: a redrawn pixel costs the same wherever
    // it is, so the tiles only keep the boxes few and apart.
    static constexpr int kTile = 16;
    static constexpr size_t kDamageRects = 96;
    // The damage as boxes of whole tiles that do not overlap (runs of tiles along a row,
    // joined with the same run on the rows below); returns the share of the canvas in them.
    float damagedBoxes();

    FrameDamage damage_{kDamageRects};
    TileGrid tiles_;
    std::vector<Prepared> prepared_;
    std::vector<PixelBox> boxes_;
    std::vector<SDL_Rect> rects_;
    bool haveFrame_ = false;
    bool presentAgain_ = false;
    bool loggedNoSurface_ = false;
    float redrawnShare_ = 0;
    uint64_t framesRendered_ = 0, framesPresented_ = 0;
};

} // namespace tw

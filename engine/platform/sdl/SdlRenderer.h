#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/QuadTrim.h"
#include "engine/render/Renderer.h"
#include "engine/render/TileGrid.h"
#include "engine/storage/Texture.h"

namespace tw {

// Draws a sorted DrawList with an SDL_Renderer.
//
// The design canvas is stretched onto the whole output, x and y independently (exact
// fit), with y flipped: design points have their origin at the bottom left. Runs of
// consecutive quads that share a texture and a blend mode go out as one
// SDL_RenderGeometry call; quads that cannot show (fully transparent, or off the
// canvas) are left out, so they split no run. Opaque pictures and colours at full
// opacity are drawn without blending, which spares the rasteriser a read per pixel. On SDL's software renderer upright quads
// of one colour are blitted instead: its blits are far faster than its triangles, and
// its triangle path crashes on a large texture drawn over the whole output (SDL 2.26).
// Renderer textures are created from a texture's decoded
// pixels the first time it is drawn and kept in Texture::gpu, with the rectangle of the
// picture's texels that have any alpha.
//
// Fill that draws nothing is left out: each run is drawn under a scissor around what of
// its pictures can show (engine/render/QuadTrim.h: the texels with any alpha, and the one
// beside them that filtering reaches), with its vertices as they are. A fragment outside
// the scissor would have blended a fully transparent texel, which leaves the pixel as it
// was, so the picture is the same; the corners are left alone because a rasteriser works
// its texture coordinates out from them and other corners round otherwise.
//
// The last picture is kept (the kept picture), and a frame redraws only its damage
// (engine/render/FrameDamage.h, where a quad damages only what of it can show): each
// damaged rectangle, widened to whole tiles of 64 pixels, is cleared and the runs that
// meet it are drawn again under a scissor exactly as a full redraw draws them. Where the
// output keeps its content from one present to the next (Mesa's software rasteriser does;
// a probe presents two frames of near-black and reads them back when the output is new),
// the output itself is the kept picture and nothing is copied. Elsewhere the kept picture
// is a texture as large as the output: it is copied to the output first, and what was
// redrawn is read back into it. A frame whose damage covers too many of the tiles is drawn
// whole straight into the output instead (over a texture, more than half: the upkeep
// would cost more than it saves; in the output, more than four fifths), and the picture is
// kept again once a frame's damage is small. A frame in which nothing changed presents
// nothing: the output keeps showing the last picture (presentAgain() after the window lost
// it).
//
// The picture is the full redraw's, pixel for pixel: the runs and their vertices are the
// same, drawn into the output itself, and a rasteriser that draws a tile one way or another
// by what it holds (llvmpipe's fast path takes a tile only when everything in it allows)
// finds in each redrawn tile what it finds there in a full redraw. Before a picture is first
// kept a probe is drawn both ways and compared; a driver that cannot read back or update a
// texture, or on which the two differ (SDL's software renderer clips a stretched blit to the
// scissor by moving its source), draws every frame whole, as setKeepCanvas(false) does.
// SDL's software renderer draws every run whole as well.
class SdlRenderer : public Renderer, private QuadReach {
public:
    // Takes ownership of `renderer`.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list) override;
    bool saveScreenshot(const std::string& path) override;
    bool readLastFrame(FramePixels& out) override;
    void keepNextFrame() override { keepNext_ = true; }

    // On (the default): the kept picture where the driver draws it as a full redraw would.
    // Off: every frame whole into the output, and presented.
    void setKeepCanvas(bool on);
    // The kept picture may be used (on, and the probe found it identical), once a frame was drawn.
    bool keepsCanvas() const { return keepCanvas_ && canvasWorks_ == Probe::Same; }
    // The kept picture is the output itself, which holds its content from one present to
    // the next: nothing is copied to it or read back.
    bool keepsInOutput() const { return keepsCanvas() && outputKeeps_; }
    // On (the default): the output is the kept picture where it keeps its content. Off: a
    // texture is, on every driver (the way of drivers whose output does not).
    void setKeepInOutput(bool on);
    // On (the default): each run is drawn under a scissor around what of its pictures can
    // show, and damages no more than that. Off: runs whole, as fullRedrawOf draws them.
    void setTrimToContent(bool on);
    // The output lost its content (a window uncovered): the next frame is presented even
    // if nothing changed.
    void presentAgain() override { presentAgain_ = true; }
    // Frames handed to render(), and those of them that were presented.
    uint64_t framesRendered() const { return framesRendered_; }
    uint64_t framesPresented() const { return framesPresented_; }
    // What the last frame damaged, in design points (empty: nothing).
    const FrameDamage& lastDamage() const { return damage_; }
    // The share of the canvas the last frame handed to render() drew again: 1 when drawn
    // whole, 0 when nothing changed, else its damaged tiles.
    float lastRedrawnShare() const { return redrawnShare_; }

    // The last frame's canvas as an RGB24 surface of the design size, without the bars of
    // an output of another shape (the caller frees it); null before the first frame.
    SDL_Surface* captureLastFrame();
    // What a full redraw of `list` gives, read back (the caller frees it): what the kept
    // picture must equal. Every run drawn whole, without cutting it to what shows, into the
    // output without presenting; the kept picture and its damage are left as they are (an
    // output that is the kept picture gets it back).
    SDL_Surface* fullRedrawOf(const DrawList& list);

    // The canvas that fills the output; until set, the director's design size.
    void setDesignSize(Size s) { design_ = s; }
    Size designSize() const;
    // Output size in pixels and the mapping of a design point onto it.
    Size outputSize() const;
    Vec2 designToOutput(Vec2 p) const;

    // Waits after each present until the frame is rasterised. Offscreen nothing else
    // paces the driver: Mesa queues frame after frame and its memory grows without end.
    void setWaitEachFrame(bool on) { waitEachFrame_ = on; }

    SDL_Renderer* sdl() const { return renderer_; }
    // SDL_RenderGeometry calls (and blits) of the last frame.
    int lastDrawCalls() const { return static_cast<int>(batches_.size()); }
    // Of those, the ones drawn without blending (opaque pictures and colours).
    int lastUnblendedDrawCalls() const;
    // The renderer texture of `t`, created on first use; for a placeholder or a texture
    // whose pixels cannot be had (logged once), the checker in a debug build and null,
    // drawn as nothing, in a release one.
    SDL_Texture* textureFor(Texture* t);
    SDL_Texture* checkerTexture();

private:
    struct Batch {
        RefPtr<Texture> hold;  // keeps the texture (and its SDL texture) for a replay
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int firstQuad = 0, quads = 0;
        Rect bounds;  // of its quads, in design points
        Rect content;  // of what of its quads can show
        // Software renderer only: one upright quad of one colour, drawn as a blit.
        bool blit = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
    };
    enum class Probe { Untried, Same, Unsupported };
    struct Resolved {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool skip = false;  // nothing to draw: a texture without pixels in a release build
        const TexelBounds* content = nullptr;  // what of the picture has any alpha
        int w = 0, h = 0;
    };
    // Damage is redrawn in whole squares of this many output pixels (llvmpipe's tiles).
    static constexpr int kTile = 64;
    // A frame damaging more of the canvas's tiles than this is drawn whole, not kept:
    // over a kept texture (copied out and read back every frame), and over an output
    // that keeps its content (where a part costs only itself).
    static constexpr float kKeepShare = 0.5f;
    static constexpr float kKeepShareInOutput = 0.8f;

    Resolved resolve(Texture* t);
    // What a texture without pixels is drawn as: the checker in a debug build, nothing
    // (skip) in a release one.
    Resolved standIn();
    static SDL_BlendMode blendFor(const DrawQuad& q, bool opaqueTexture);
    bool asBlit(const DrawQuad& q, SDL_Texture* tex, float canvasH, Batch& out) const;
    void buildBatches(const DrawList& list);
    void drawBatch(const Batch& b);
    void drawBatches(const SDL_Rect* only);
    // The kept picture may be used, (re)made and probed at the output's size.
    bool keepPicture();
    bool probeCanvas();
    bool probeOutputKeeps();
    // `q` cut to what of its picture shows (unchanged where that is not known); false
    // when nothing shows.
    bool cutToContent(DrawQuad& q, const Resolved& r) const;
    Rect reach(const DrawQuad& q) override;
    void drawFrame(const DrawList& list);
    float damagedTiles();
    void showCanvas();
    SDL_Rect damagePixels(const Rect& design) const;
    SDL_Rect outputArea() const;
    void present();

    SDL_Renderer* renderer_;
    // Textures made by this renderer die with it: SDL_DestroyRenderer frees them, so a
    // texture that outlives the renderer must not free its SDL texture again.
    std::shared_ptr<SdlRenderer*> life_;
    SDL_Texture* checker_ = nullptr;
    std::optional<Size> design_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    FrameDamage damage_;
    std::vector<SDL_Rect> clips_;
    TileGrid tiles_;
    std::vector<Uint8> readBuffer_;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    bool keepCanvas_ = true;
    bool outputKeeps_ = false;  // the kept picture is the output itself
    bool keepInOutput_ = true;
    float redrawnShare_ = 0;
    bool trim_ = true;
    Probe canvasWorks_ = Probe::Untried;
    bool canvasFrame_ = false;  // the last frame is in the canvas
    bool presentAgain_ = false;
    uint64_t framesRendered_ = 0, framesPresented_ = 0;
    bool haveFrame_ = false;
    bool keepNext_ = false;
    SDL_Surface* kept_ = nullptr;  // the last frame, read back before it was presented
    SDL_Surface* readBack();
    bool software_ = false;
    bool waitEachFrame_ = false;
};

} // namespace tw

#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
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
// pixels the first time it is drawn and kept in Texture::gpu.
class SdlRenderer : public Renderer {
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

    // The last frame's canvas as an RGB24 surface of the design size, without the bars of
    // an output of another shape (the caller frees it); null before the first frame.
    SDL_Surface* captureLastFrame();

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
    // SDL_RenderGeometry calls of the last frame.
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
        // Software renderer only: one upright quad of one colour, drawn as a blit.
        bool blit = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
    };
    struct Resolved {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool skip = false;  // nothing to draw: a texture without pixels in a release build
    };
    Resolved resolve(Texture* t);
    // What a texture without pixels is drawn as: the checker in a debug build, nothing
    // (skip) in a release one.
    Resolved standIn();
    static SDL_BlendMode blendFor(const DrawQuad& q, bool opaqueTexture);
    bool asBlit(const DrawQuad& q, SDL_Texture* tex, float canvasH, Batch& out) const;
    void buildBatches(const DrawList& list);
    void drawBatches();

    SDL_Renderer* renderer_;
    // Textures made by this renderer die with it: SDL_DestroyRenderer frees them, so a
    // texture that outlives the renderer must not free its SDL texture again.
    std::shared_ptr<SdlRenderer*> life_;
    SDL_Texture* checker_ = nullptr;
    std::optional<Size> design_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    bool haveFrame_ = false;
    bool keepNext_ = false;
    SDL_Surface* kept_ = nullptr;  // the last frame, read back before it was presented
    SDL_Surface* readBack();
    static void scaleLinear(SDL_Surface* from, SDL_Surface* to);
    bool software_ = false;
    bool waitEachFrame_ = false;
};

} // namespace tw

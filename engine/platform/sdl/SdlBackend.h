#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlSoftRenderer.h"

namespace tw {

// The desktop backend on SDL2: a window (or a hidden offscreen one), SDL_image for
// pictures, SDL_mixer for sound, xdg-open for links.
//
// Window mode: a resizable window with the canvas stretched onto it (exact fit), F11 for
// full screen, the left mouse button as touch 0, each touchscreen finger as a touch of
// its own, Escape and the Android back key as key 6, Backspace as key 7.
// A device reports moves faster than frames: the moves of one finger within one pump are
// handed on as one, at its last point, so the game sees at most one move per finger and
// frame (and a recorded session replays the same moves).
// Offscreen mode (Config::window false): SDL's offscreen video driver and the dummy
// audio driver unless the caller chose others; frames are drawn and can be saved, but
// links are only recorded. Pictures are decoded when first drawn, not when loaded.
class SdlBackend : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool init(Context& ctx, const Config& cfg) override;
    Renderer* renderer() override { return renderer_.get(); }
    Events pumpEvents() override;
    void shutdown() override;

    // One platform event: input goes to the context's InputRouter, the rest into `out`. Moves wait
    // for the end of the pump (or the next other input) so that they can be merged.
    void handleEvent(const SDL_Event& e, Events& out);
    void flushMoves();

    SDL_Window* window() const { return window_; }
    // The renderer in use, by kind: OpenGL through SDL's renderer, or the engine's own
    // (Config::drawing); null when it is the other one.
    SdlRenderer* sdlRenderer() const { return dynamic_cast<SdlRenderer*>(renderer_.get()); }
    SdlSoftRenderer* softRenderer() const { return dynamic_cast<SdlSoftRenderer*>(renderer_.get()); }
    bool hasAudio() const { return audio_; }
    // Window size in the units mouse events use.
    Size windowSize() const;
    // A point in window coordinates (origin top-left) to design points (origin bottom-left).
    Vec2 windowToDesign(Vec2 px) const;
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool isFullscreen() const;

private:
    int touchIdFor(SDL_FingerID finger, bool create);
    void queueMove(int id, Vec2 p);
    void syncView() const;
    bool openRenderer(const Config& cfg);

    Context* ctx_ = nullptr;  // from init() to shutdown()
    Config cfg_;
    bool sdlUp_ = false;
    bool imageUp_ = false;
    bool audio_ = false;
    bool launcher_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool mouseDown_ = false;
    bool focused_ = true;
    std::map<SDL_FingerID, int> fingers_;
    std::vector<std::pair<int, Vec2>> pendingMoves_;
};

} // namespace tw

#pragma once
#include "engine/audio/NullAudio.h"
#include "engine/platform/Backend.h"
#include "engine/render/NullRenderer.h"

namespace tw {

// The backend of a session with neither window nor pixels (a scripted run, CI): the same
// engine, the same frames and the same trace as on a desktop, with null parts that record
// instead of drawing, sounding or launching.
//  - init() installs a NullAudio, the TextureCache's header-size loader, the estimating
//    TextRasteriser and a URL launcher that starts nothing (the trace's "open" stays the
//    record of it); shutdown() puts the same defaults back;
//  - renderer() is a NullRenderer: frames handed to it are counted, screenshots fail;
//  - pumpEvents() has no events: input comes from the script.
class HeadlessBackend : public Backend {
public:
    ~HeadlessBackend() override { shutdown(); }
    bool init(Context& ctx, const Config& cfg) override;
    Renderer* renderer() override { return &renderer_; }
    Events pumpEvents() override { return {}; }
    void shutdown() override;

    const NullRenderer& nullRenderer() const { return renderer_; }
    // What the sound was asked to do since init(); null when not running.
    const NullAudio* audio() const { return audio_; }

private:
    Context* ctx_ = nullptr;  // from init() to shutdown()
    NullRenderer renderer_;
    NullAudio* audio_ = nullptr;  // owned by the AudioEngine while installed
};

} // namespace tw

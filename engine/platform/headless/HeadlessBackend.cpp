/*
 * Plugs silent, windowless parts into a Context and takes them out again; init() begins with
 * shutdown(), so a repeated init() first undoes the earlier one.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include <memory>

#include "engine/base/Context.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"

namespace tw {

bool HeadlessBackend::init(Context& ctx, const Config&) {
    shutdown();
    ctx_ = &ctx;
    ctx.getTextureCache().setLoader(TextureCache::headerSizeLoader());
    ctx.setTextRasteriser(nullptr);
    ctx.getUrlOpener().setLauncher(nullptr);
    auto audio = std::make_unique<NullAudio>();
    // Taken before the move empties the unique_ptr; shutdown() needs it for comparison.
    audio_ = audio.get();
    ctx.getAudioEngine().setBackend(std::move(audio));
    return true;
}

void HeadlessBackend::shutdown() {
    if (!ctx_) return;
    // A backend or renderer that someone else has installed since stays in place.
    if (&ctx_->getAudioEngine().backend() == audio_) ctx_->getAudioEngine().setBackend(nullptr);
    audio_ = nullptr;
    if (ctx_->getDirector().getRenderer() == &renderer_) ctx_->getDirector().setRenderer(nullptr);
    ctx_ = nullptr;
}

} // namespace tw

#include "engine/platform/headless/HeadlessBackend.h"

#include <memory>

#include "engine/platform/OpenUrl.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"

namespace tw {

bool HeadlessBackend::init(const Config&) {
    shutdown();
    TextureCache::getInstance()->setLoader(TextureCache::headerSizeLoader());
    TextRasteriser::install(nullptr);
    UrlOpener::instance().setLauncher(nullptr);
    auto audio = std::make_unique<NullAudio>();
    audio_ = audio.get();
    AudioEngine::getInstance()->setBackend(std::move(audio));
    return true;
}

void HeadlessBackend::shutdown() {
    if (!audio_) return;
    if (&AudioEngine::getInstance()->backend() == audio_) AudioEngine::getInstance()->setBackend(nullptr);
    audio_ = nullptr;
    if (Director::getInstance()->getRenderer() == &renderer_) Director::getInstance()->setRenderer(nullptr);
}

} // namespace tw

/*
 * Gives each test a windowless backend whose renderer the Director draws with, and afterwards puts
 * back the render driver setting it found. Teardown resets the Director and drops the textures
 * while the backend still exists, then shuts it down.
 */
#include "tests/engine/platform/OffscreenFixture.h"

#include <cstdlib>

#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"

namespace twtest {

void OffscreenTest::SetUp() {
    tw::setLogToStderr(false);
    const char* old = std::getenv("SDL_RENDER_DRIVER");
    hadDriver_ = old != nullptr;
    // Copied because a later setenv may change what getenv returned; hadDriver_ tells an unset
    // variable from an empty one.
    savedDriver_ = old ? old : "";
    if (renderDriver()) setenv("SDL_RENDER_DRIVER", renderDriver(), 1);
    tw::Backend::Config cfg;
    cfg.window = false;
    ASSERT_TRUE(backend.init(cfg)) << SDL_GetError();
    if (renderDriver()) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(backend.sdlRenderer()->sdl(), &info);
        ASSERT_STREQ(info.name, renderDriver());
    }
    tw::Director::getInstance()->setRenderer(backend.renderer());
}

void OffscreenTest::TearDown() {
    tw::Director::getInstance()->reset();
    tw::TextureCache::getInstance()->removeAllTextures();
    backend.shutdown();
    tw::assets::resetReported();
    tw::setLogSink(nullptr);
    if (hadDriver_) setenv("SDL_RENDER_DRIVER", savedDriver_.c_str(), 1);
    else unsetenv("SDL_RENDER_DRIVER");
}

} // namespace twtest

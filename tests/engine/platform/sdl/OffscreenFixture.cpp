/*
 * Starts a windowless SDL backend on the current Context for each test and makes its renderer the
 * Director's. Teardown also runs when a fatal check stops the setup, so the saved render driver
 * variable is restored either way.
 */
#include "tests/engine/platform/sdl/OffscreenFixture.h"

#include <cstdlib>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"

namespace twtest {

void OffscreenTest::SetUp() {
    tw::setLogToStderr(false);
    const char* old = std::getenv("SDL_RENDER_DRIVER");
    hadDriver_ = old != nullptr;
    savedDriver_ = old ? old : "";
    // Must precede init, since SDL consults this variable when it creates the renderer.
    if (renderDriver()) setenv("SDL_RENDER_DRIVER", renderDriver(), 1);
    tw::Backend::Config cfg;
    cfg.window = false;
    ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg)) << SDL_GetError();
    if (renderDriver()) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(backend.sdlRenderer()->sdl(), &info);
        // SDL can fall back to another driver without an error, so the name is compared.
        ASSERT_STREQ(info.name, renderDriver());
    }
    tw::Context::getCurrent().getDirector().setRenderer(backend.renderer());
}

void OffscreenTest::TearDown() {
    tw::Context::getCurrent().getDirector().reset();
    tw::Context::getCurrent().getTextureCache().removeAllTextures();
    backend.shutdown();
    tw::setLogSink(nullptr);
    if (hadDriver_) setenv("SDL_RENDER_DRIVER", savedDriver_.c_str(), 1);
    else unsetenv("SDL_RENDER_DRIVER");
}

} // namespace twtest

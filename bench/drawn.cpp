// Frames drawn with pixels on the offscreen renderer (OpenGL on Mesa's llvmpipe, as a
// window under Xvfb draws them), with the kept picture (only what changed is redrawn) and
// with every frame drawn whole, side by side: the main menu idling and the spa while the
// shampoo is rubbed on the puppy. Wall time per frame (the rasteriser's own threads do the
// drawing), the share of the canvas redrawn and the frames a second it allows.
//
//   LP_NUM_THREADS=1 build/bench_drawn
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "bench/GameScreens.h"
#include "engine/base/Context.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/TextureCache.h"
#include "game/activities/spa/GamePlaySceneSpa.h"

using namespace tw;

namespace {

// Runs `make`'s screen past its intro with pixels; `kept` chooses the renderer's way.
// `perFrame` runs before each measured frame (input).
void drawnFrames(benchmark::State& state, tw::Scene* (*make)(), bool kept, const std::function<void()>& setUp,
                 const std::function<void()>& perFrame) {
    SdlBackend backend;
    Backend::Config cfg;
    cfg.window = false;
    if (!backend.init(tw::Context::getCurrent(), cfg)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    benchscreens::openIdle(make);
    auto* d = &Context::getCurrent().getDirector();
    SdlRenderer& r = *backend.sdlRenderer();
    r.setKeepCanvas(kept);
    d->setRenderer(&r);
    d->setDrawEveryFrame(true);
    if (setUp) setUp();
    for (int i = 0; i < 30; ++i) {  // the first kept picture, the textures made
        if (perFrame) perFrame();
        d->mainLoop(1.0f / 30);
    }
    const uint64_t presentedBefore = r.framesPresented();
    double redrawn = 0;
    long frames = 0;
    for (auto _ : state) {
        if (perFrame) perFrame();
        d->mainLoop(1.0f / 30);
        double share = 1;
        if (r.keepsCanvas()) {
            share = 0;
            for (const Rect& x : r.lastDamage().rects()) share += x.size.width * x.size.height / (960.0 * 640.0);
        }
        redrawn += std::min(share, 1.0);
        ++frames;
    }
    state.counters["redrawn_share"] = frames ? redrawn / frames : 0;
    state.counters["presented"] = double(r.framesPresented() - presentedBefore);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["kept"] = r.keepsCanvas() ? 1 : 0;
    d->setDrawEveryFrame(false);
    d->reset();
    d->setRenderer(nullptr);
    Context::getCurrent().getTextureCache().removeAllTextures();
    backend.shutdown();
}

void BM_DrawnMainMenuIdle(benchmark::State& state) {
    drawnFrames(state, scenes::mainMenu, state.range(0) != 0, {}, {});
}
BENCHMARK(BM_DrawnMainMenuIdle)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

// As BM_SpaRubbingFrame (bench/scene.cpp), with pixels.
void BM_DrawnSpaRubbing(benchmark::State& state) {
    GamePlaySceneSpa* spa = nullptr;
    int move = 0;
    auto setUp = [&] {
        auto* d = &Context::getCurrent().getDirector();
        spa = static_cast<GamePlaySceneSpa*>(d->getRunningScene()->getChildren().front());
        benchscreens::closeBanner();
        for (int i = 0; i < 90; ++i) d->mainLoop(1.0f / 30);
        Context::getCurrent().getInputRouter().touchDown(1, ScriptSession::nodeCentre(spa->shelf[0]));
        d->mainLoop(1.0f / 30);
    };
    auto perFrame = [&] {
        const Vec2 at = ScriptSession::nodeCentre(spa->bodyTarget);
        Context::getCurrent().getInputRouter().touchMove(1, at + Vec2(float(move % 4) * 12 - 18, float(move % 2) * 10 - 5));
        ++move;
        if (spa->progressInner->getScaleX() > 0.9f) spa->progressInner->setScaleX(0);
    };
    drawnFrames(state, scenes::spa, state.range(0) != 0, setUp, perFrame);
    if (spa == nullptr) state.SkipWithError("no spa");
}
BENCHMARK(BM_DrawnSpaRubbing)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

} // namespace

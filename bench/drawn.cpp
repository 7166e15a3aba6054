// Frames drawn with pixels offscreen, side by side: OpenGL on Mesa's llvmpipe as it draws
// (the kept picture, only what changed redrawn, each run cut to what of its pictures shows:
// way:1), OpenGL drawing every frame whole with every run whole (way:0), and the engine's
// own CPU renderer, which a window without a GPU draws with (way:2). Every screen idling, and the spa while
// the shampoo is rubbed on the puppy. Wall time per frame; cpu_ms, the CPU time of the
// whole process per frame (the rasteriser's own threads do the drawing); the share of the
// canvas redrawn and the frames a second it allows.
//
//   LP_NUM_THREADS=1 build/bench_drawn
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include "bench/GameScreens.h"
#include "bench/Offscreen.h"
#include "engine/base/Context.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/TextureCache.h"
#include "game/activities/spa/GamePlaySceneSpa.h"

using namespace tw;

namespace {

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// How a benchmark draws: OpenGL drawing every frame whole with every run whole, OpenGL as
// it draws (the kept picture), or the engine's own CPU renderer.
enum Way { kWhole = 0, kKept = 1, kOwn = 2 };

// Runs `make`'s screen past its intro with pixels, drawn `way`. `perFrame` runs before
// each measured frame (input).
void drawnFrames(benchmark::State& state, tw::Scene* (*make)(), Way way, const std::function<void()>& setUp,
                 const std::function<void()>& perFrame) {
    SdlBackend backend;
    if (!benchscreens::startOffscreen(state, backend, way == kOwn ? Backend::Config::Drawing::Own
                                                                  : Backend::Config::Drawing::OpenGL))
        return;
    benchscreens::openIdle(make);
    auto* d = &Context::getCurrent().getDirector();
    SdlRenderer* gl = backend.sdlRenderer();
    SdlSoftRenderer* own = backend.softRenderer();
    if (gl) {
        gl->setKeepCanvas(way == kKept);
        gl->setTrimToContent(way == kKept);
    }
    d->setRenderer(backend.renderer());
    d->setDrawEveryFrame(true);
    if (setUp) setUp();
    for (int i = 0; i < 30; ++i) {  // the first kept picture, the textures made
        if (perFrame) perFrame();
        d->mainLoop(1.0f / 30);
    }
    auto presented = [&] { return gl ? gl->framesPresented() : own->framesPresented(); };
    const uint64_t presentedBefore = presented();
    double redrawn = 0;
    long frames = 0;
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        if (perFrame) perFrame();
        d->mainLoop(1.0f / 30);
        redrawn += double(gl ? gl->lastRedrawnShare() : own->lastRedrawnShare());
        ++frames;
    }
    state.counters["cpu_ms"] = frames ? (processSeconds() - cpuBefore) * 1000 / double(frames) : 0;
    state.counters["redrawn_share"] = frames ? redrawn / frames : 0;
    state.counters["presented"] = double(presented() - presentedBefore);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    if (gl) state.counters["kept"] = gl->keepsCanvas() ? 1 : 0;
    d->setDrawEveryFrame(false);
    d->reset();
    d->setRenderer(nullptr);
    Context::getCurrent().getTextureCache().removeAllTextures();
    backend.shutdown();
}

// Every screen of bench/GameScreens.h as a child leaves it, its big banner closed.
void BM_DrawnIdle(benchmark::State& state) {
    const benchscreens::Screen& screen = benchscreens::kScreens[state.range(0)];
    state.SetLabel(screen.name);
    auto setUp = [] {
        if (!benchscreens::closeBanner()) return;
        for (int i = 0; i < 90; ++i) Context::getCurrent().getDirector().mainLoop(1.0f / 30);
    };
    drawnFrames(state, screen.make, Way(state.range(1)), setUp, {});
}
void idleScreens(benchmark::internal::Benchmark* b) {
    for (long i = 0; i < long(std::size(benchscreens::kScreens)); ++i)
        for (long way : {kKept, kWhole, kOwn}) b->Args({i, way});
}
BENCHMARK(BM_DrawnIdle)->ArgNames({"screen", "way"})->Apply(idleScreens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

// What a frame drawn whole costs at the least: the main menu's background picture alone
// (opaque, the canvas's size, drawn without blending), every frame.
void BM_DrawnMenuBackgroundAlone(benchmark::State& state) {
    SdlBackend backend;
    if (!benchscreens::startOffscreen(state, backend)) return;
    benchscreens::openIdle(scenes::mainMenu);
    auto* d = &Context::getCurrent().getDirector();
    DrawList all, background;
    d->buildDrawList(all);
    all.sortByGlobalZ();
    background.quads().assign(all.quads().begin(), all.quads().begin() + 1);
    SdlRenderer& r = *backend.sdlRenderer();
    r.setKeepCanvas(false);
    for (int i = 0; i < 30; ++i) r.render(background);
    long frames = 0;
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        r.render(background);
        ++frames;
    }
    state.counters["cpu_ms"] = frames ? (processSeconds() - cpuBefore) * 1000 / double(frames) : 0;
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["unblended_calls"] = r.lastUnblendedDrawCalls();
    d->reset();
    Context::getCurrent().getTextureCache().removeAllTextures();
    backend.shutdown();
}
BENCHMARK(BM_DrawnMenuBackgroundAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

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
    drawnFrames(state, scenes::spa, Way(state.range(0)), setUp, perFrame);
    if (spa == nullptr) state.SkipWithError("no spa");
}
BENCHMARK(BM_DrawnSpaRubbing)->ArgName("way")->Arg(kKept)->Arg(kWhole)->Arg(kOwn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

} // namespace

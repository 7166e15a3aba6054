// Heap allocations per frame of each screen idling, headless: every malloc of the main
// thread is counted (tests/support/AllocationCount.h) over a minute of frames.
// A steady frame is one in which only animation moved: no action ran to its end (the
// game's two-second polls are delays that end in a callback), nothing was traced (no
// timeline restarted, no setting written) and no network result was delivered.
// BM_DraggingAllocations does the same with a finger dragging on the menu, the spa and
// dress-up.
// Counters: steady_allocs (allocations in all steady frames together: the goal is 0),
// steady_frames, allocs_per_frame (mean over every frame), frames_allocating and
// max_in_a_frame.
//
//   build/bench_allocations
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "bench/GameScreens.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "tests/support/AllocationCount.h"

using namespace tw;

namespace {

constexpr int kFrames = 1800;  // a minute at 30 frames a second

// A minute of frames, `beforeFrame(i)` ahead of each (input), with the counters above.
void countFrames(benchmark::State& state, const std::function<void(int)>& beforeFrame) {
    auto* d = &Context::getCurrent().getDirector();
    long total = 0, worst = 0, allocating = 0, steady = 0, steadyAllocs = 0;
    for (auto _ : state) {
        total = worst = allocating = steady = steadyAllocs = 0;
        for (int i = 0; i < kFrames; ++i) {
            const size_t events = Context::getCurrent().getTrace().emitted();
            const uint64_t ended = Context::getCurrent().getActionManager().completedCount();
            const size_t results = Context::getCurrent().getMainQueue().delivered();
            long n = 0;
            {
                twalloc::Scope count;
                if (beforeFrame) beforeFrame(i);
                d->mainLoop(1.0f / 30);
                n = count.count();
            }
            total += n;
            worst = std::max(worst, n);
            allocating += n > 0;
            if (Context::getCurrent().getTrace().emitted() == events && Context::getCurrent().getActionManager().completedCount() == ended &&
                Context::getCurrent().getMainQueue().delivered() == results) {
                ++steady;
                steadyAllocs += n;
            }
        }
    }
    state.counters["steady_allocs"] = double(steadyAllocs);
    state.counters["steady_frames"] = double(steady);
    state.counters["allocs_per_frame"] = double(total) / kFrames;
    state.counters["frames_allocating"] = double(allocating);
    state.counters["max_in_a_frame"] = double(worst);
}

void idleFrames(benchmark::State& state, tw::Scene* (*make)()) {
    if (!twalloc::available()) {
        state.SkipWithError("allocation counting needs a build without sanitizers");
        return;
    }
    benchscreens::openIdle(make);
    countFrames(state, {});
    Context::getCurrent().getDirector().reset();
}

// A finger dragging for a minute: across the menu's sky (the trail following), rubbing the
// shampoo on the puppy in the spa, carrying a dress about the dressing room. Every frame
// has a move; counters as above.
void dragFrames(benchmark::State& state, tw::Scene* (*make)(), Vec2 (*pick)()) {
    if (!twalloc::available()) {
        state.SkipWithError("allocation counting needs a build without sanitizers");
        return;
    }
    benchscreens::openIdle(make);
    auto* d = &Context::getCurrent().getDirector();
    benchscreens::closeBanner();
    for (int i = 0; i < 90; ++i) d->mainLoop(1.0f / 30);
    const Vec2 at = pick();
    countFrames(state, [at](int i) {
        Context::getCurrent().getInputRouter().touchMove(1, at + Vec2(float(i % 4) * 12 - 18, float(i % 3) * 10 - 10));
    });
    Context::getCurrent().getInputRouter().touchUp(1, at);
    d->reset();
}

void down(Vec2 p) {
    Context::getCurrent().getInputRouter().touchDown(1, p);
    Context::getCurrent().getDirector().mainLoop(1.0f / 30);
}
Node* layer() { return Context::getCurrent().getDirector().getRunningScene()->getChildren().front(); }

Vec2 pickMenuSky() {
    down(Vec2(680, 560));
    return Vec2(680, 560);
}
Vec2 pickShampoo() {
    auto* spa = static_cast<GamePlaySceneSpa*>(layer());
    down(ScriptSession::nodeCentre(spa->shelf[0]));
    return ScriptSession::nodeCentre(spa->bodyTarget);
}
Vec2 pickDress() {
    auto* room = static_cast<GamePlaySceneDressUp*>(layer());
    Context::getCurrent().getInputRouter().touchDown(1, ScriptSession::nodeCentre(room->categoryBtn[0]));
    Context::getCurrent().getInputRouter().touchUp(1, ScriptSession::nodeCentre(room->categoryBtn[0]));
    for (int i = 0; i < 20; ++i) Context::getCurrent().getDirector().mainLoop(1.0f / 30);
    down(ScriptSession::nodeCentre(room->itemSprite[0][0][0]));
    return Vec2(250, 300);  // beside the puppy: carried, not dropped
}

const bool dragging = [] {
    struct Drag {
        const char* name;
        tw::Scene* (*make)();
        Vec2 (*pick)();
    } const drags[] = {{"MainMenu", scenes::mainMenu, pickMenuSky},
                       {"Spa", scenes::spa, pickShampoo},
                       {"DressUp", scenes::dressUp, pickDress}};
    for (const Drag& g : drags)
        benchmark::RegisterBenchmark((std::string("BM_DraggingAllocations/") + g.name).c_str(), dragFrames, g.make, g.pick)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool registered = [] {
    for (const auto& s : benchscreens::kScreens)
        benchmark::RegisterBenchmark((std::string("BM_Allocations/") + s.name).c_str(), idleFrames, s.make)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

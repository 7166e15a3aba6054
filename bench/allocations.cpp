// Heap allocations per frame of each screen idling, headless: every malloc of the main
// thread is counted (tests/support/AllocationCount.h) over a minute of frames.
// A steady frame is one in which only animation moved: no action ran to its end (the
// game's two-second polls are delays that end in a callback), nothing was traced (no
// timeline restarted, no setting written) and no network result was delivered.
// Counters: steady_allocs (allocations in all steady frames together: the goal is 0),
// steady_frames, allocs_per_frame (mean over every frame), frames_allocating and
// max_in_a_frame.
//
//   build/bench_allocations
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/GameScreens.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/MainQueue.h"
#include "tests/support/AllocationCount.h"

using namespace tw;

namespace {

constexpr int kFrames = 1800;  // a minute at 30 frames a second

void idleFrames(benchmark::State& state, tw::Scene* (*make)()) {
    if (!twalloc::available()) {
        state.SkipWithError("allocation counting needs a build without sanitizers");
        return;
    }
    benchscreens::openIdle(make);
    auto* d = Director::getInstance();
    long total = 0, worst = 0, allocating = 0, steady = 0, steadyAllocs = 0;
    for (auto _ : state) {
        total = worst = allocating = steady = steadyAllocs = 0;
        for (int i = 0; i < kFrames; ++i) {
            const size_t events = Trace::instance().emitted();
            const uint64_t ended = ActionManager::instance().completedCount();
            const size_t results = MainQueue::instance().delivered();
            long n = 0;
            {
                twalloc::Scope count;
                d->mainLoop(1.0f / 30);
                n = count.count();
            }
            total += n;
            worst = std::max(worst, n);
            allocating += n > 0;
            if (Trace::instance().emitted() == events && ActionManager::instance().completedCount() == ended &&
                MainQueue::instance().delivered() == results) {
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
    d->reset();
}

const bool registered = [] {
    for (const auto& s : benchscreens::kScreens)
        benchmark::RegisterBenchmark((std::string("BM_Allocations/") + s.name).c_str(), idleFrames, s.make)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

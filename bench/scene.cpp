// One headless frame (logic only, no drawing) of each of the game's screens idling.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GameScreens.h"
#include "engine/actions/ActionManager.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

void frameOf(benchmark::State& state, tw::Scene* (*make)()) {
    benchscreens::openIdle(make);
    auto* d = Director::getInstance();
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(ActionManager::instance().targetCount());
    for (auto _ : state) d->mainLoop(1.0f / 30);
    d->reset();
}

const bool registered = [] {
    for (const auto& s : benchscreens::kScreens)
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + s.name).c_str(), frameOf, s.make)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

// One headless frame (logic only, no drawing) of each of the game's screens idling, and of
// the kitchen mid-meal.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GameScreens.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/ScriptSession.h"
#include "engine/timeline/SceneReader.h"
#include "game/activities/eating/GamePlaySceneEating.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

void measureFrames(benchmark::State& state) {
    auto* d = Director::getInstance();
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(ActionManager::instance().targetCount());
    for (auto _ : state) d->mainLoop(1.0f / 30);
    d->reset();
}

void frameOf(benchmark::State& state, tw::Scene* (*make)()) {
    benchscreens::openIdle(make);
    measureFrames(state);
}

const bool registered = [] {
    for (const auto& s : benchscreens::kScreens)
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + s.name).c_str(), frameOf, s.make)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

// The kitchen mid-meal: the milk poured and drunk, the shelf in with button 1 pulsing, the
// puppies, the girl and the birds animating.
void BM_EatingFrame(benchmark::State& s) {
    benchscreens::openIdle(scenes::eating);
    auto* d = Director::getInstance();
    auto* kitchen = dynamic_cast<GamePlaySceneEating*>(d->getRunningScene()->getChildren().front());
    auto centre = [&](const char* path) { return ScriptSession::nodeCentre(descendantByPath(kitchen->sceneNode, path)); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) d->mainLoop(1.0f / 30);
    };
    UserDefault::getInstance()->setBoolForKey("BigBannerCross", true);
    frames(220);  // the poll sees the banner closed; both enablings of the first step
    InputRouter::instance().touchDown(1, centre("select1"));
    InputRouter::instance().touchUp(1, centre("select1"));
    frames(130);
    InputRouter::instance().touchDown(1, centre("milk"));
    frames(1);
    InputRouter::instance().touchMove(1, centre("bowlUpper"));
    frames(1);
    InputRouter::instance().touchUp(1, centre("bowlUpper"));
    frames(370);
    if (!kitchen->toolEnabled[2]) s.SkipWithError("the meal did not reach the shelf");
    measureFrames(s);
}
BENCHMARK(BM_EatingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

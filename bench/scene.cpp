// One headless frame (logic only, no drawing) of the game's real screens.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/activities/treatment/GamePlaySceneTreatment.h"
#include "game/activities/treatment/TreatmentSteps.h"
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

// `midway`, when given, moves the screen on from there (an activity part-way through).
void frameOf(benchmark::State& state, std::function<Scene*()> make, std::function<void(Scene*)> midway = {}) {
    setLogToStderr(false);
    Trace::instance().setKeepInMemory(false);
    auto* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(TW_SOURCE_ASSETS);
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    UserDefault::getInstance()->open("");
    UserDefault::getInstance()->setBoolForKey("cookiesShow", true);
    auto* d = Director::getInstance();
    d->reset();
    d->setRenderer(nullptr);
    d->runWithScene(make());
    // Past the intro, overlays and banners: the screen as a child sees it.
    for (int i = 0; i < 300; ++i) d->mainLoop(1.0f / 30);
    if (midway) midway(d->getRunningScene());
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(ActionManager::instance().targetCount());
    for (auto _ : state) d->mainLoop(1.0f / 30);
    d->reset();
}

void BM_MainMenuFrame(benchmark::State& s) { frameOf(s, scenes::mainMenu); }
void BM_SelectionFrame(benchmark::State& s) { frameOf(s, scenes::selection); }
void BM_SpaFrame(benchmark::State& s) { frameOf(s, scenes::spa); }
// The doctor's mid-check-up: the injection given, the bone board up with its first piece
// blinking, the puppies and the girl in their idle loops.
void BM_TreatmentFrame(benchmark::State& s) {
    frameOf(s, scenes::treatment, [](Scene* scene) {
        auto* room = static_cast<GamePlaySceneTreatment*>(scene->getChildren().front());
        for (const steps::Step& step : treatment::table())
            if (step.set == steps::Set::Tool && step.slot == 9) room->machine.run(step.script, room);
        for (int i = 0; i < 250; ++i) Director::getInstance()->mainLoop(1.0f / 30);
    });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreatmentFrame)->Unit(benchmark::kMicrosecond);

} // namespace

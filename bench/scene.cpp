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
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

void frameOf(benchmark::State& state, std::function<Scene*()> make) {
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
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(ActionManager::instance().targetCount());
    for (auto _ : state) d->mainLoop(1.0f / 30);
    d->reset();
}

void BM_MainMenuFrame(benchmark::State& s) { frameOf(s, scenes::mainMenu); }
void BM_SelectionFrame(benchmark::State& s) { frameOf(s, scenes::selection); }
void BM_SpaFrame(benchmark::State& s) { frameOf(s, scenes::spa); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMicrosecond);

} // namespace

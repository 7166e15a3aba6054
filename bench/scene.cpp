// One headless frame (logic only, no drawing) of the game's real screens.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/ScriptSession.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

void frameOf(benchmark::State& state, std::function<Scene*()> make, std::function<void()> prepare = nullptr) {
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
    if (prepare) prepare();
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(ActionManager::instance().targetCount());
    for (auto _ : state) d->mainLoop(1.0f / 30);
    d->reset();
}

void BM_MainMenuFrame(benchmark::State& s) { frameOf(s, scenes::mainMenu); }
void BM_SelectionFrame(benchmark::State& s) { frameOf(s, scenes::selection); }
void BM_SpaFrame(benchmark::State& s) { frameOf(s, scenes::spa); }
// The kitchen mid-meal: the milk poured and drunk, the shelf in with button 1 pulsing, the
// puppies, the girl and the birds animating.
void BM_EatingFrame(benchmark::State& s) {
    frameOf(s, scenes::eating, [&s] {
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
    });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EatingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// One headless frame (logic only, no drawing) of the game's real screens.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/ScriptSession.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "game/app/SceneFactory.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

// `prepare` runs once the screen has settled, before the timing; `frame` runs once per
// iteration in place of a bare frame (input for it, then the frame).
void frameOf(benchmark::State& state, std::function<Scene*()> make, std::function<void()> prepare = {},
             std::function<void()> frame = {}) {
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
    if (frame) {
        for (auto _ : state) frame();
    } else {
        for (auto _ : state) d->mainLoop(1.0f / 30);
    }
    d->reset();
}

void BM_MainMenuFrame(benchmark::State& s) { frameOf(s, scenes::mainMenu); }
void BM_SelectionFrame(benchmark::State& s) { frameOf(s, scenes::selection); }
void BM_SpaFrame(benchmark::State& s) { frameOf(s, scenes::spa); }
// The spa while the shampoo is rubbed on the puppy: a move over the target every frame,
// the drops and bubbles running, the foam and bar changing. The bar is put back before
// it fills, so every frame is a working one.
void BM_SpaRubbingFrame(benchmark::State& s) {
    GamePlaySceneSpa* spa = nullptr;
    int move = 0;
    bool emitting = false;
    frameOf(
        s,
        [&] {
            Scene* scene = scenes::spa();
            spa = static_cast<GamePlaySceneSpa*>(scene->getChildren().front());
            return scene;
        },
        [&] {
            // The child closes the big banner, the next poll lets touches in, the shampoo is picked.
            UserDefault::getInstance()->setBoolForKey("BigBannerCross", true);
            for (int i = 0; i < 90; ++i) Director::getInstance()->mainLoop(1.0f / 30);
            InputRouter::instance().touchDown(1, ScriptSession::nodeCentre(spa->shelf[0]));
            Director::getInstance()->mainLoop(1.0f / 30);
        },
        [&] {
            auto& in = InputRouter::instance();
            const Vec2 at = ScriptSession::nodeCentre(spa->bodyTarget);
            in.touchMove(1, at + Vec2(float(move % 4) * 12 - 18, float(move % 2) * 10 - 5));
            ++move;
            if (spa->progressInner->getScaleX() > 0.9f) spa->progressInner->setScaleX(0);
            Director::getInstance()->mainLoop(1.0f / 30);
            emitting = spa->toolHeld[0] && spa->dropPart->isActive() && spa->bubble->isActive();
        });
    s.counters["emitting"] = double(emitting);
}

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
BENCHMARK(BM_SpaRubbingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EatingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// One headless frame (logic and its draw list, no pixels) of each of the game's screens idling, and of
// the kitchen mid-meal, the doctor's mid-check-up and the spa while a tool is rubbed.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/GameScreens.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Context.h"
#include "engine/input/InputRouter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/session/ScriptSession.h"
#include "engine/timeline/SceneReader.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "game/activities/treatment/GamePlaySceneTreatment.h"
#include "game/activities/treatment/TreatmentSteps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;

namespace {

size_t countNodes(Node* n) {
    size_t c = 1;
    for (Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

// `frame` runs once per iteration in place of a bare frame (input for it, then the frame).
void measureFrames(benchmark::State& state, const std::function<void()>& frame = {}) {
    auto* d = &Context::getCurrent().getDirector();
    state.counters["nodes"] = double(countNodes(d->getRunningScene()));
    state.counters["animated"] = double(Context::getCurrent().getActionManager().targetCount());
    if (frame) {
        for (auto _ : state) frame();
    } else {
        for (auto _ : state) d->mainLoop(1.0f / 30);
    }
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

// The spa while the shampoo is rubbed on the puppy: a move over the target every frame,
// the drops and bubbles running, the foam and bar changing. The bar is put back before
// it fills, so every frame is a working one.
void BM_SpaRubbingFrame(benchmark::State& s) {
    benchscreens::openIdle(scenes::spa);
    auto* d = &Context::getCurrent().getDirector();
    auto* spa = static_cast<GamePlaySceneSpa*>(d->getRunningScene()->getChildren().front());
    // The child closes the big banner, the next poll lets touches in, the shampoo is picked.
    if (!benchscreens::closeBanner()) s.SkipWithError("no banner cross");
    for (int i = 0; i < 90; ++i) d->mainLoop(1.0f / 30);
    Context::getCurrent().getInputRouter().touchDown(1, ScriptSession::nodeCentre(spa->shelf[0]));
    d->mainLoop(1.0f / 30);
    int move = 0;
    bool emitting = false;
    measureFrames(s, [&] {
        auto& in = Context::getCurrent().getInputRouter();
        const Vec2 at = ScriptSession::nodeCentre(spa->bodyTarget);
        in.touchMove(1, at + Vec2(float(move % 4) * 12 - 18, float(move % 2) * 10 - 5));
        ++move;
        if (spa->progressInner->getScaleX() > 0.9f) spa->progressInner->setScaleX(0);
        d->mainLoop(1.0f / 30);
        emitting = spa->machine.held(steps::Set::Tool, 0) && spa->dropPart->isActive() && spa->bubble->isActive();
    });
    s.counters["emitting"] = double(emitting);
    if (!emitting) s.SkipWithError("the shampoo was not rubbed");
}
BENCHMARK(BM_SpaRubbingFrame)->Unit(benchmark::kMicrosecond);

// The kitchen mid-meal: the milk poured and drunk, the shelf in with button 1 pulsing, the
// puppies, the girl and the birds animating.
void BM_EatingFrame(benchmark::State& s) {
    benchscreens::openIdle(scenes::eating);
    auto* d = &Context::getCurrent().getDirector();
    auto* kitchen = dynamic_cast<GamePlaySceneEating*>(d->getRunningScene()->getChildren().front());
    auto centre = [&](const char* path) { return ScriptSession::nodeCentre(descendantByPath(kitchen->sceneNode, path)); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) d->mainLoop(1.0f / 30);
    };
    if (!benchscreens::closeBanner()) s.SkipWithError("no banner cross");
    frames(220);  // the poll sees the banner closed; both enablings of the first step
    Context::getCurrent().getInputRouter().touchDown(1, centre("select1"));
    Context::getCurrent().getInputRouter().touchUp(1, centre("select1"));
    frames(130);
    Context::getCurrent().getInputRouter().touchDown(1, centre("milk"));
    frames(1);
    Context::getCurrent().getInputRouter().touchMove(1, centre("bowlUpper"));
    frames(1);
    Context::getCurrent().getInputRouter().touchUp(1, centre("bowlUpper"));
    frames(370);
    if (!kitchen->machine.enabled(steps::Set::Tool, 2)) s.SkipWithError("the meal did not reach the shelf");
    measureFrames(s);
}
BENCHMARK(BM_EatingFrame)->Unit(benchmark::kMicrosecond);

// The doctor's mid-check-up: the injection given, the bone board up with its first piece
// blinking, the puppies and the girl in their idle loops.
void BM_TreatmentFrame(benchmark::State& s) {
    benchscreens::openIdle(scenes::treatment);
    auto* d = &Context::getCurrent().getDirector();
    auto* room = dynamic_cast<GamePlaySceneTreatment*>(d->getRunningScene()->getChildren().front());
    for (const steps::Step& step : treatment::table().steps)
        if (step.set == steps::Set::Tool && step.slot == 9) room->machine.run(step.script, room);
    for (int i = 0; i < 250; ++i) d->mainLoop(1.0f / 30);
    if (!room->boneEnabled(0)) s.SkipWithError("the bone board did not open");
    measureFrames(s);
}
BENCHMARK(BM_TreatmentFrame)->Unit(benchmark::kMicrosecond);

} // namespace

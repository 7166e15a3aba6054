// One frame of engine logic (no drawing), and touch dispatch.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace tw;

namespace {

// Builds the headless scene both benchmarks here start from: one layer holding n nodes, each
// running its own endless action. With n = 0 the layer is still there, so a caller can take it as
// the scene's first child.
Scene* sceneWithNodes(int n) {
    auto* d = &Context::getCurrent().getDirector();
    d->reset();
    d->setRenderer(nullptr);
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(40, 40));
        // The remainders keep positions within 960 by 640 for any n: node 100 lands at (100, 60),
        // since 700 % 640 is 60.
        node->setPosition(float(i % 960), float((i * 7) % 640));
        layer->addChild(node, i % 5);
        // The two moves cancel out, so nodes don't drift however many iterations run. One round
        // lasts 1.1 s, about 33 frames, and ends in an empty callback, so callback cost is
        // measured too.
        node->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(3, 2)), DelayTime::create(0.1f), MoveBy::create(0.5f, Vec2(-3, -2)),
             CallFunc::create([] {})})));
    }
    d->runWithScene(s);
    return s;
}

void BM_FrameLogic1000Actions(benchmark::State& state) {
    sceneWithNodes(static_cast<int>(state.range(0)));
    auto* d = &Context::getCurrent().getDirector();
    for (auto _ : state) d->mainLoop(1.0f / 30);
    // Counts one item per node per frame, which makes the 300 and 1000 runs comparable as a rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    d->reset();
}
BENCHMARK(BM_FrameLogic1000Actions)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TouchDispatch100Listeners(benchmark::State& state) {
    Scene* s = sceneWithNodes(0);
    auto* d = &Context::getCurrent().getDirector();
    Layer* layer = static_cast<Layer*>(s->getChildren().front());
    for (int i = 0; i < 100; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(50, 50));
        // Boxes 50 wide but 9 apart overlap, so several of them cover the touch at x = 455.
        n->setPosition(float(i * 9), 100);
        layer->addChild(n, i % 7);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n](Touch* t, Event*) { return n->getBoundingBox().containsPoint(t->getLocation()); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    Touch touch(1, Vec2(455, 120));
    for (auto _ : state) {
        d->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Began, {&touch});
        // Ending the touch lets the next iteration begin the same touch id afresh.
        d->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Ended, {&touch});
    }
    d->reset();
}
BENCHMARK(BM_TouchDispatch100Listeners)->Unit(benchmark::kMicrosecond);

} // namespace

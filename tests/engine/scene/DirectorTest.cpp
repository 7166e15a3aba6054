// Frame loop, transitions, action timing and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// Records lifecycle callbacks with the game time they happened at.
class Probe : public Layer {
public:
    // The log belongs to the caller and must outlive the probe. Both fields are set only after
    // createAndInit returns, so a callback during creation would write through a null log_.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = createAndInit<Probe>();
        p->log_ = log;
        p->name_ = name;
        return p;
    }
    // Noted after the base class has entered, while onExit notes before the base class leaves, so
    // both lines are written while the layer counts as entered.
    void onEnter() override {
        Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        note("finished");
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }

private:
    // Writes "name what time" with the time to three decimals, as in "b enter 1.000", so two log
    // lines compare equal if they agree to the millisecond. A line longer than 63 characters is
    // cut at its end, which loses the time first.
    void note(const std::string& what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %s %.3f", name_.c_str(), what.c_str(),
                      Context::getCurrent().getDirector().getGameTime());
        log_->push_back(buf);
    }
    // Borrowed, never freed here. A probe still held by the director when a test body ends would
    // write into a destroyed vector, hence the reset at the end of the test that uses probes.
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

Scene* sceneWith(Node* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    return s;
}

using Frames = twtest::GameTest;

TEST_F(Frames, FirstSceneEntersAndFinishesAtOnceThenFadeTiming) {
    std::vector<std::string> log;
    // Read before the scene runs and used below as the base for "b enter", so the check also
    // relies on run() leaving the game time where it was.
    double t0 = Context::getCurrent().getDirector().getGameTime();
    run(sceneWith(Probe::create(&log, "a")));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 7), "a enter");
    EXPECT_EQ(log[1].substr(0, 10), "a finished");

    advance(1.0);
    // Drops the two lines of the first scene, so that the indices below count from the start of
    // the fade.
    log.clear();
    Context::getCurrent().getDirector().replaceScene(sceneWith(Probe::create(&log, "b")), 0.5f);
    char expect[64];
    // The incoming scene is entered when the fade starts...
    std::snprintf(expect, sizeof expect, "b enter %.3f", t0 + 1.0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], expect);
    EXPECT_TRUE(Context::getCurrent().getDirector().isInTransition());
    // ...and the swap completes half a second later, within a frame.
    advance(0.5 - twtest::kFrame);
    // A frame is 1/30 s, so the half-second fade takes 15 frames. Fourteen have passed here and
    // the old scene has not yet been told to exit.
    EXPECT_EQ(log.size(), 1u);
    frames(1);
    ASSERT_EQ(log.size(), 3u);
    // The order matters: the old scene leaves before the new one hears that the transition is
    // done.
    EXPECT_EQ(log[1].substr(0, 6), "a exit");
    EXPECT_EQ(log[2].substr(0, 10), "b finished");
    EXPECT_FALSE(Context::getCurrent().getDirector().isInTransition());
    EXPECT_EQ(count("scene", "name", "Probe"), 2);
    Context::getCurrent().getDirector().reset();  // the probes log into this test's vector
}

TEST_F(Frames, NoInputDuringTransition) {
    int touches = 0;
    Scene* first = Scene::create();
    run(first);
    Context::getCurrent().getDirector().replaceScene(Scene::create(), 0.5f);
    Scene* incoming = Context::getCurrent().getDirector().getRunningScene();
    (void)incoming;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { ++touches; return false; };
    // A fixed priority ties the listener to no node, so it does not depend on which of the two
    // scenes is on stage.
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    tap({1, 1});
    advance(0.3);
    tap({1, 1});
    EXPECT_EQ(touches, 0);
    // Together with the 0.3 s before, this passes the end of the 0.5 s fade. The last tap must
    // then count, which shows that the earlier zero came from the transition and not from a deaf
    // listener.
    advance(0.3);
    tap({1, 1});
    EXPECT_EQ(touches, 1);
}

TEST_F(Frames, CallbackAtOneSecondFiresOnTheFrameThatReachesIt) {
    run(Scene::create());
    Node* n = Node::create();
    Context::getCurrent().getDirector().getRunningScene()->addChild(n);
    double firedAt = -1;
    double start = now();
    n->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&] { firedAt = now(); })}));
    // 29 frames make 0.967 s, just short of the delay; the thirtieth reaches 1.0 s. Until then
    // firedAt keeps its -1, meaning not fired.
    frames(29);
    EXPECT_LT(firedAt, 0);
    frames(1);
    EXPECT_NEAR(firedAt - start, 1.0, 1e-6);
}

// A 0.1 s delay lasts three frames whichever phase of a frame started it: a touch
// handler (before the actions are stepped) or an action callback (while they are).
TEST_F(Frames, DelayStartedFromATouchLastsAsLongAsOneStartedFromAnAction) {
    run(Scene::create());
    Node* n = Node::create();
    Context::getCurrent().getDirector().getRunningScene()->addChild(n);
    struct Run {
        double startedAt = -1, firedAt = -1;
    } fromTouch, fromAction;
    // The inner callback fires long after this lambda has returned. It refers to the caller's Run,
    // not to a copy, so that Run has to live until the delay has ended.
    auto startDelay = [&](Run& r) {
        r.startedAt = now();
        n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { r.firedAt = now(); })}));
    };
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        startDelay(fromTouch);
        return true;
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // Starts the second delay from inside the stepping of actions, about six frames in, whereas
    // the tap below starts the first from input handling.
    n->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { startDelay(fromAction); })}));

    tap({5, 5});
    advance(1);
    ASSERT_GE(fromTouch.firedAt, 0);
    ASSERT_GE(fromAction.firedAt, 0);
    EXPECT_NEAR(fromTouch.firedAt - fromTouch.startedAt, 0.1, 1e-6);
    EXPECT_NEAR(fromAction.firedAt - fromAction.startedAt, 0.1, 1e-6);
}

TEST_F(Frames, InstantStepsAtTheSameMomentRunInOrderOnOneFrame) {
    run(Scene::create());
    Node* n = Node::create();
    Context::getCurrent().getDirector().getRunningScene()->addChild(n);
    std::vector<std::pair<int, double>> seen;
    // The number is captured by value because the callback runs after mark has returned; seen is
    // shared by all three.
    auto mark = [&](int i) { return CallFunc::create([&seen, this, i] { seen.push_back({i, now()}); }); };
    // Leftover time of the first delay carries over: the 0.05 s steps land on exact frames.
    n->runAction(Sequence::create({DelayTime::create(0.05f), mark(1), mark(2), DelayTime::create(0.05f), mark(3)}));
    // 0.05 s is one and a half frames, so the first delay ends on frame 2 with half a frame over.
    // Counted towards the second delay, that brings its end to 0.1 s, frame 3; if it were dropped,
    // mark(3) would come on frame 4 and the size check would fail.
    frames(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[1].first, 2);
    EXPECT_DOUBLE_EQ(seen[0].second, seen[1].second);
    EXPECT_NEAR(seen[0].second, 2 * twtest::kFrame, 1e-6);
    EXPECT_NEAR(seen[2].second, 3 * twtest::kFrame, 1e-6);
}

TEST_F(Frames, StoppedFrameLoopFreezesActions) {
    run(Scene::create());
    Node* n = Node::create();
    Context::getCurrent().getDirector().getRunningScene()->addChild(n);
    n->runAction(MoveBy::create(1.0f, Vec2(30, 0)));
    advance(0.5);
    Context::getCurrent().getDirector().stopAnimation();
    advance(10);
    // Checked while the loop is still stopped: once restarted, the move ends at 30 whether or not
    // the ten seconds were counted.
    EXPECT_NEAR(n->getPositionX(), 15, 0.01);
    Context::getCurrent().getDirector().startAnimation();
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 30, 0.01);
}

// Headless runs draw only what something looks at: a frame with a capture waiting for it,
// or a draw asked for between frames; the rest build their list and hand nothing over.
TEST_F(Frames, WithoutDrawingEveryFrameOnlyCapturesAndRequestsDraw) {
    // Counts the lists handed over and keeps the number of quads in the latest one.
    struct Counting : Renderer {
        void render(const DrawList& list) override {
            ++frames;
            quads = list.quads().size();
        }
        bool saveScreenshot(const std::string&) override { return true; }
        int frames = 0;
        size_t quads = 0;
    } renderer;
    auto* d = &Context::getCurrent().getDirector();
    // Declared after the renderer and so destroyed before it: the director lets go of the pointer
    // while the renderer still exists.
    struct Restore {
        ~Restore() {
            Context::getCurrent().getDirector().setRenderer(nullptr);
            Context::getCurrent().getDirector().setDrawEveryFrame(true);
        }
    } restore;  // even when an expectation below fails
    d->setRenderer(&renderer);
    d->setDrawEveryFrame(false);
    run(Scene::create());
    d->getRunningScene()->addChild(Sprite::create(std::string(TW_TEST_FIXTURES) + "/scenes/img/box.png"));

    frames(10);
    EXPECT_EQ(renderer.frames, 0);
    bool captured = false;
    // The count is read inside the callback, so captured becomes true only if the draw came first;
    // a callback run ahead of it would see 0.
    d->runAfterNextDraw([&] { captured = renderer.frames == 1; });
    frames(1);
    EXPECT_TRUE(captured) << "the frame was drawn before the capture ran";
    // One request draws one frame: five more frames leave the count at 1.
    frames(5);
    EXPECT_EQ(renderer.frames, 1);
    d->drawCurrentFrame();
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(renderer.quads, 1u) << "the screen as it stands";

    d->setDrawEveryFrame(true);
    frames(3);
    EXPECT_EQ(renderer.frames, 5);
}

TEST_F(Frames, NodeRemovingItsOwnParentFromItsActionCallback) {
    run(Scene::create());
    Node* parent = Node::create();
    Node* kid = Node::create();
    parent->addChild(kid);
    Context::getCurrent().getDirector().getRunningScene()->addChild(parent);
    bool after = false;
    kid->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                         // Removes the node whose sequence is being stepped, from
                                         // within that very sequence. The cleanup has to stop the
                                         // steps that follow without destroying what this callback
                                         // still uses.
                                         parent->removeFromParentAndCleanup(true);
                                         // Both are still alive here; touching them must be safe.
                                         kid->setPosition(1, 1);
                                         after = true;
                                     }),
                                     CallFunc::create([] { ADD_FAILURE() << "cleanup must stop the sequence"; })}));
    advance(0.5);
    EXPECT_TRUE(after);
    EXPECT_TRUE(Context::getCurrent().getDirector().getRunningScene()->getChildren().empty());
}

TEST_F(Frames, TouchHandlerThatReplacesTheScene) {
    run(Scene::create());
    Node* owner = Node::create();
    Context::getCurrent().getDirector().getRunningScene()->addChild(owner);
    int began = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Drops the listener that is being called and replaces its scene with no fade, then goes on
    // using the old scene's node. Both the running callback and owner must last until it returns.
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
        Context::getCurrent().getDirector().replaceScene(Scene::create(), 0);
        owner->setVisible(false);  // the old scene is freed only after the frame
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ADD_FAILURE() << "removed listeners hear nothing"; };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
    tap({3, 3});
    advance(0.2);
    EXPECT_EQ(began, 1);
}

TEST(Easing, StandardCurvesAtSamplePoints) {
    struct Case {
        easing::Fn fn;
        float t, expected;
    };
    // The bounce values follow from one another: bounceInOut at 0.25 is (1 - bounceOut(0.5)) / 2 =
    // (1 - 0.765625) / 2 = 0.1171875, and at 0.75 it is (1 + 0.765625) / 2 = 0.8828125. For
    // cubicInOut, 4 * 0.25^3 = 0.0625, and 0.75 mirrors it as 1 - 0.0625.
    const Case cases[] = {
        {easing::cubicInOut, 0.0f, 0.0f},   {easing::cubicInOut, 0.25f, 0.0625f},
        {easing::cubicInOut, 0.5f, 0.5f},   {easing::cubicInOut, 0.75f, 0.9375f},
        {easing::cubicInOut, 1.0f, 1.0f},   {easing::bounceInOut, 0.0f, 0.0f},
        {easing::bounceInOut, 0.25f, 0.1171875f}, {easing::bounceInOut, 0.5f, 0.5f},
        {easing::bounceInOut, 0.75f, 0.8828125f}, {easing::bounceInOut, 1.0f, 1.0f},
        {easing::bounceOut, 0.5f, 0.765625f},     {easing::bounceOut, 0.9f, 0.988125f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.expected, 1e-5) << "t=" << c.t;
}

} // namespace

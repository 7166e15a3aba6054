// The wobble and the pulse the activities put on their hints; the delayed call and the hit
// tests every screen shares.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/services/Music.h"
#include "game/services/NodeOps.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// The target hangs in a running scene, so the frames the fixture steps also drive its actions.
class Animations : public twtest::GameTest {
protected:
    // The base set-up comes first: it readies the director that run() hands the scene to.
    void SetUp() override {
        GameTest::SetUp();
        Scene* s = Scene::create();
        target = Node::create();
        s->addChild(target);
        run(s);
    }
    Node* target = nullptr;
    Music music;
};

// The offset (2, -5) takes the node from (100, 200) to (102, 195) in 0.2 s, which is 6 frames, and
// the next 0.2 s bring it back. Five cycles are played because a small error in each return would
// add up to a drift.
TEST_F(Animations, ShakeIsBackAtItsStartEveryCycle) {
    target->setPosition(100, 200);
    music.shakeNode(target, 2, -5, 0.2f);
    for (int cycle = 1; cycle <= 5; ++cycle) {
        advance(0.2);
        EXPECT_NEAR(target->getPositionX(), 102, 0.01) << "half cycle " << cycle;
        EXPECT_NEAR(target->getPositionY(), 195, 0.01);
        advance(0.2);
        EXPECT_NEAR(target->getPositionX(), 100, 0.01) << "cycle " << cycle;
        EXPECT_NEAR(target->getPositionY(), 200, 0.01);
    }
    // Stopping freezes it wherever it was.
    advance(0.1);
    target->stopAllActions();
    // Taken 0.1 s into a move, so the node rests between the two ends, and a whole further second
    // must not shift it.
    Vec2 frozen = target->getPosition();
    advance(1);
    EXPECT_EQ(target->getPosition(), frozen);
}

// The call is given 0.3 s and the full cycle lasts 1.2 s, four times that, or 36 frames.
TEST_F(Animations, PulseStaysBetweenItsScalesWithA1point2SecondCycle) {
    music.scaleUpDown(target, 0.3f, 1.1f, 1.0f);
    // Both start outside the possible range, so the first sample replaces them.
    float lo = 10, hi = 0;
    std::vector<float> samples;
    for (int i = 0; i < 72; ++i) {  // two cycles
        frames(1);
        lo = std::min(lo, target->getScale());
        hi = std::max(hi, target->getScale());
        samples.push_back(target->getScale());
    }
    EXPECT_GE(lo, 1.0f - 1e-4f);
    EXPECT_LE(hi, 1.1f + 1e-4f);
    // The two bounds above would also hold for a node that never moved; this one demands that the
    // pulse gets to its top.
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    // Same pose one cycle (36 frames) later.
    for (int i = 0; i < 36; ++i) EXPECT_NEAR(samples[i], samples[i + 36], 1e-3) << "frame " << i;
    // Index 35 is the sample after the 36th frame, where the first cycle ends at the starting
    // scale.
    EXPECT_NEAR(samples[35], 1.0f, 1e-3);
}

TEST_F(Animations, DelayedCallRunsOnceOnTimeAndGoesWithItsTag) {
    int calls = 0;
    nodeops::after(target, 0.5f, [&] { ++calls; });
    // It adds 100 rather than 1, so a cancelled call that still ran would show as 101 and not pass
    // for a repeat of the first.
    nodeops::after(target, 0.5f, [&] { calls += 100; }, 7);
    target->stopActionByTag(7);
    // 0.5 s is 15 frames. After 14 nothing may have run, and the 15th must make the call.
    advance(0.5 - twtest::kFrame);
    EXPECT_EQ(calls, 0);
    advance(twtest::kFrame);
    EXPECT_EQ(calls, 1);
    advance(1);
    EXPECT_EQ(calls, 1);
    // A call that has run and one stopped by its tag must both leave the node's action list.
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

// The button covers x 100 to 140 and y 100 to 120, so (120, 110) is its middle and (150, 110) lies
// 10 past its right edge.
TEST_F(Animations, HitTestsAskForWhatTheySay) {
    Node* parent = Node::create();
    target->addChild(parent);
    Node* button = Node::create();
    parent->addChild(button);
    button->setContentSize(Size(40, 20));
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(100, 100);
    struct Case {
        const char* what;
        bool buttonShown, parentShown;
        Vec2 p;
        bool hits, shown, onScreen;
    };
    // The three tests grow stricter: hits() looks at the area alone, hitsShown() also at the
    // button's own visible flag, and hitsOnScreen() at its parent's too. The last two rows tell
    // them apart.
    const Case cases[] = {
        {"inside, all shown", true, true, {120, 110}, true, true, true},
        {"outside", true, true, {150, 110}, false, false, false},
        {"button hidden", false, true, {120, 110}, true, false, false},
        {"parent hidden", true, false, {120, 110}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->setVisible(c.buttonShown);
        parent->setVisible(c.parentShown);
        EXPECT_EQ(nodeops::hits(button, c.p), c.hits);
        EXPECT_EQ(nodeops::hitsShown(button, c.p), c.shown);
        EXPECT_EQ(nodeops::hitsOnScreen(button, c.p), c.onScreen);
    }
    // A null node is a plain miss for all three, so callers may pass one that was not found.
    EXPECT_FALSE(nodeops::hits(nullptr, {0, 0}));
    EXPECT_FALSE(nodeops::hitsShown(nullptr, {0, 0}));
    EXPECT_FALSE(nodeops::hitsOnScreen(nullptr, {0, 0}));
}

} // namespace

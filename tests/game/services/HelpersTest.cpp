// The wobble and the pulse the activities put on their hints; the delayed call and the hit
// tests every screen shares.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/services/Music.h"
#include "game/services/NodeOps.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

class Animations : public twtest::GameTest {
protected:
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
    Vec2 frozen = target->getPosition();
    advance(1);
    EXPECT_EQ(target->getPosition(), frozen);
}

TEST_F(Animations, PulseStaysBetweenItsScalesWithA1point2SecondCycle) {
    music.scaleUpDown(target, 0.3f, 1.1f, 1.0f);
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
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    // Same pose one cycle (36 frames) later.
    for (int i = 0; i < 36; ++i) EXPECT_NEAR(samples[i], samples[i + 36], 1e-3) << "frame " << i;
    EXPECT_NEAR(samples[35], 1.0f, 1e-3);
}

TEST_F(Animations, DelayedCallRunsOnceOnTimeAndGoesWithItsTag) {
    int calls = 0;
    nodeops::after(target, 0.5f, [&] { ++calls; });
    nodeops::after(target, 0.5f, [&] { calls += 100; }, 7);
    target->stopActionByTag(7);
    advance(0.5 - twtest::kFrame);
    EXPECT_EQ(calls, 0);
    advance(twtest::kFrame);
    EXPECT_EQ(calls, 1);
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
}

// The one hit rule: seen, and inside a touch area grown to a finger's size.
TEST_F(Animations, TheHitRuleWantsTheNodeSeenAndPadsItsTargetNotItsArt) {
    Node* parent = Node::create();
    target->addChild(parent);
    Node* button = Node::create();  // a holder, drawn through its picture
    parent->addChild(button);
    button->setContentSize(Size(40, 20));
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(100, 100);
    Sprite* art = Sprite::create("home.png");
    button->addChild(art);
    // The 40 x 20 box grows about its centre (120, 110) to 80 x 80: x 80..160, y 70..150.
    struct Case {
        const char* what;
        std::function<void()> set;
        Vec2 p;
        bool takes;
    };
    const Case cases[] = {
        {"on the art", [] {}, {120, 110}, true},
        {"in the padding", [] {}, {82, 148}, true},
        {"beyond the padding", [] {}, {163, 110}, false},
        {"hidden", [&] { button->setVisible(false); }, {120, 110}, false},
        {"in a hidden panel", [&] { parent->setVisible(false); }, {120, 110}, false},
        {"faded out", [&] { button->setOpacity(0); }, {120, 110}, false},
        {"in a faded panel", [&] { parent->setOpacity(0); }, {120, 110}, false},
        {"its picture faded out", [&] { art->setOpacity(0); }, {120, 110}, false},
        {"shrunk to nothing", [&] { button->setScale(0); }, {100, 100}, false},
        {"faint but there", [&] { button->setOpacity(1); }, {120, 110}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Node* n : {parent, button, static_cast<Node*>(art)}) {
            n->setVisible(true);
            n->setOpacity(255);
        }
        button->setScale(1);
        c.set();
        EXPECT_EQ(nodeops::takesTouch(button, c.p), c.takes);
    }
    EXPECT_FALSE(nodeops::takesTouch(nullptr, {0, 0}));
    const Rect area = nodeops::touchArea(button);
    EXPECT_FLOAT_EQ(area.size.width, 80);
    EXPECT_FLOAT_EQ(area.size.height, 80);
    EXPECT_FLOAT_EQ(button->getBoundingBox().size.width, 40) << "the art keeps its size";

    // A dragged item reaches a small target through the target's padding.
    Node* item = Node::create();
    parent->addChild(item);
    item->setContentSize(Size(10, 10));
    item->setPosition(155, 140);  // 5 points clear of the 40 x 20 box, inside its 80 x 80
    EXPECT_TRUE(nodeops::meets(item, button));
    item->setPosition(165, 160);
    EXPECT_FALSE(nodeops::meets(item, button));
}

} // namespace

// The bar-type progress node: which part of its image it draws.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/base/Context.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "tests/engine/timeline/SceneFilesTest.h"

using namespace tw;

namespace {

// Stages one horizontal bar at a time and compares the quad it draws with hand-worked corners and
// texture coordinates. bar() makes and stages the node, a test then sets its percentage directly
// or through an action, and quads() comes last, since it returns a copy of what is drawn at that
// moment.
class ProgressTimerTest : public twtest::SceneFilesTest {
protected:
    // img/box.png is 40 x 20; centred on (100, 100) the bar spans x 80..120.
    ProgressTimer* bar(Vec2 midpoint) {
        auto* p = ProgressTimer::create(Sprite::create("img/box.png"));
        p->setType(ProgressTimer::Type::BAR);
        p->setBarChangeRate(Vec2(1, 0));
        p->setMidpoint(midpoint);
        p->setPosition(100, 100);
        stage(p);
        return p;
    }
    std::vector<DrawQuad> quads() {
        DrawList list;
        Context::getCurrent().getDirector().buildDrawList(list);
        return list.quads();
    }
};

TEST_F(ProgressTimerTest, PercentageDrivesTheDrawnWidthFromTheMidpointSide) {
    struct Case {
        Vec2 midpoint;
        float percent;
        float left, right, u0, u1;
    };
    // With a midpoint x of 1 and 25 percent, 40 * 0.25 = 10 points stay at the right end: x
    // 110..120, u 0.75..1. A midpoint of 0.5 at 50 percent keeps the middle 20 points: x 90..110,
    // u 0.25..0.75.
    const Case cases[] = {
        {{0, 0.5f}, 25, 80, 90, 0, 0.25f},   {{0, 0.5f}, 50, 80, 100, 0, 0.5f},
        {{0, 0.5f}, 100, 80, 120, 0, 1},     {{1, 0.5f}, 25, 110, 120, 0.75f, 1},
        {{0.5f, 0.5f}, 50, 90, 110, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "midpoint " << c.midpoint.x << ", " << c.percent << "%");
        ProgressTimer* p = bar(c.midpoint);
        p->setPercentage(c.percent);
        EXPECT_EQ(p->getPercentage(), c.percent);
        auto qs = quads();
        // Ends the test on a wrong count, because qs[0] is read next; a bar still on stage from an
        // earlier case would show up here too.
        ASSERT_EQ(qs.size(), 1u);
        const DrawQuad& q = qs[0];
        EXPECT_NEAR(q.v[0].x, c.left, 1e-3);   // bottom-left
        EXPECT_NEAR(q.v[2].x, c.right, 1e-3);  // top-right
        EXPECT_NEAR(q.v[0].y, 90, 1e-3);       // the full height: no change along y
        EXPECT_NEAR(q.v[2].y, 110, 1e-3);
        EXPECT_NEAR(q.v[0].u, c.u0, 1e-4);     // the image is cut, not squeezed
        EXPECT_NEAR(q.v[2].u, c.u1, 1e-4);
        EXPECT_NEAR(q.v[0].v, 1, 1e-4);
        EXPECT_NEAR(q.v[2].v, 0, 1e-4);
    }
}

TEST_F(ProgressTimerTest, EmptyBarDrawsNothingAndPercentagesAreClamped) {
    ProgressTimer* p = bar({0, 0.5f});
    p->setPercentage(0);
    EXPECT_TRUE(quads().empty());
    p->setPercentage(140);
    EXPECT_EQ(p->getPercentage(), 100);
    p->setPercentage(-5);
    EXPECT_EQ(p->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, FromToActionFillsTheBarOnTheGameClock) {
    ProgressTimer* p = bar({0, 0.5f});
    p->runAction(ProgressFromTo::create(1.0f, 0, 100));
    advance(0.5);
    // The fill gains 100 percent in one second, so one frame is worth 100 * kFrame, and the check
    // allows that much either way.
    EXPECT_NEAR(p->getPercentage(), 50, 100 * twtest::kFrame);
    EXPECT_NEAR(quads()[0].v[2].x, 80 + 40 * p->getPercentage() / 100, 1e-3);
    advance(0.5);
    EXPECT_EQ(p->getPercentage(), 100);
    EXPECT_NEAR(quads()[0].v[2].x, 120, 1e-3);
}

} // namespace

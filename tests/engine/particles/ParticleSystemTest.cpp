// Emitters from particle files, stepped on the game clock.
//
// trail.plist: 60 particles a second that never move, each living 1 s, size 4, forever.
// burst.plist: 0.2 s of additive particles living 0.5 s. radial.plist: circles in from a
// radius of 50 to 10 over a 1 s life. trail_free.plist and trail_grouped.plist are the
// trail with "positionType" 0 and 2; badposition.plist says 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/storage/Texture.h"
#include "tests/engine/timeline/SceneFilesTest.h"

using namespace tw;

namespace {

class ParticleTest : public twtest::SceneFilesTest {
protected:
    ParticleSystemQuad* emitter(const std::string& file, Vec2 at = {100, 100}) {
        auto* ps = ParticleSystemQuad::create(file);
        ps->setPosition(at);
        if (!layer) layer = stage(nullptr);
        layer->addChild(ps);
        return ps;
    }
    std::vector<DrawQuad> quads() {
        DrawList list;
        Context::getCurrent().getDirector().buildDrawList(list);
        return list.quads();
    }
    static Vec2 centre(const DrawQuad& q) { return {(q.v[0].x + q.v[2].x) / 2, (q.v[0].y + q.v[2].y) / 2}; }

    Layer* layer = nullptr;
};

TEST_F(ParticleTest, RestartedEmitterIsActiveAndEmitsOnTheGameClock) {
    auto* ps = emitter("particles/trail.plist");
    ps->stopSystem();
    frames(5);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0u);

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0u);  // nothing until the clock moves
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 2u);  // 60 a second, 1/30 s
    // In the background the game clock stops, and the emitter with it.
    Context::getCurrent().getDirector().stopAnimation();
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 2u);
    Context::getCurrent().getDirector().startAnimation();
    frames(4);
    EXPECT_EQ(ps->getParticleCount(), 10u);

    // A restart clears what was there and emits from now, even after the emitter's
    // actions were stopped.
    ps->stopAllActions();
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), 0u);
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 2u);
}

TEST_F(ParticleTest, StoppedEmitterEmitsNoMoreAndEmptiesAsParticlesDie) {
    auto* ps = emitter("particles/trail.plist");
    advance(0.5);
    ASSERT_EQ(ps->getParticleCount(), 30u);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    size_t last = ps->getParticleCount();
    int emptyAt = -1;
    for (int f = 1; f <= 40 && emptyAt < 0; ++f) {
        frames(1);
        EXPECT_LE(ps->getParticleCount(), last) << "frame " << f;
        last = ps->getParticleCount();
        if (last == 0) emptyAt = f;
    }
    // The youngest particle was born on the last frame before the stop and lives 1 s.
    EXPECT_NEAR(emptyAt * twtest::kFrame, 1.0, twtest::kFrame + 1e-6);
}

TEST_F(ParticleTest, DurationDecidesWhenEmissionEnds) {
    struct Case {
        const char* file;
        float duration;  // 0: as the file says
        double stillActiveAt, stoppedBy;
    };
    const Case cases[] = {
        {"particles/trail.plist", 0, 10.0, -1},  // -1 in the file: forever
        {"particles/burst.plist", 0, 0.2 - twtest::kFrame, 0.2 + twtest::kFrame},
        {"particles/trail.plist", 0.5f, 0.5 - twtest::kFrame, 0.5 + twtest::kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.duration));
        auto* ps = emitter(c.file);
        if (c.duration > 0) ps->setDuration(c.duration);
        double start = now();
        advance(c.stillActiveAt);
        EXPECT_TRUE(ps->isActive());
        EXPECT_GT(ps->getParticleCount(), 0u);
        if (c.stoppedBy > 0) {
            advance(c.stoppedBy - (now() - start));
            EXPECT_FALSE(ps->isActive());
        }
        ps->removeFromParent();
    }
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    Node* holder = Node::create();
    holder->setPosition(50, 0);
    layer = stage(holder);
    auto* ps = ParticleSystemQuad::create("particles/trail.plist");
    ps->setPosition(100, 100);
    holder->addChild(ps);
    frames(1);
    ps->setPosition(200, 100);  // a finger dragging the trail
    frames(1);
    ASSERT_EQ(ps->getParticleCount(), 4u);
    EXPECT_EQ(ps->particles()[0].position(), Vec2(100, 100));  // in the holder's space
    EXPECT_EQ(ps->particles()[3].position(), Vec2(200, 100));

    auto qs = quads();
    ASSERT_EQ(qs.size(), 4u);
    EXPECT_EQ(centre(qs[0]), Vec2(150, 100));  // drawn through the holder's transform
    EXPECT_EQ(centre(qs[3]), Vec2(250, 100));
    EXPECT_NEAR(qs[0].v[1].x - qs[0].v[0].x, 4, 1e-4);
    EXPECT_FALSE(qs[0].additive);
    // The image is found beside the particle file.
    ASSERT_NE(qs[0].texture, nullptr);
    EXPECT_FALSE(qs[0].texture->isPlaceholder());
    EXPECT_NE(qs[0].texture->getPath().find("particles/dot.png"), std::string::npos);
}

// A holder at (50, 0) carries the emitter at (100, 100); after one frame of emission the
// holder moves up by 30 and the emitter right by 100 inside it, and one more frame is
// emitted. Where are the first-born and the newest particles drawn?
TEST_F(ParticleTest, PositionTypeDecidesWhatCarriesTheParticles) {
    struct Case {
        const char* file;
        ParticleSystemQuad::PositionType type;
        Vec2 firstDrawnAt, newestDrawnAt;
    };
    using PT = ParticleSystemQuad::PositionType;
    const Case cases[] = {
        // left where they were born in the world: falling drops from a tool in the hand
        {"particles/trail_free.plist", PT::Free, {150, 100}, {250, 130}},
        // left behind by the emitter, carried with the holder (no positionType in the file)
        {"particles/trail.plist", PT::Relative, {150, 130}, {250, 130}},
        // carried along with the emitter
        {"particles/trail_grouped.plist", PT::Grouped, {250, 130}, {250, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Node* holder = Node::create();
        holder->setPosition(50, 0);
        layer = stage(holder);
        auto* ps = ParticleSystemQuad::create(c.file);
        EXPECT_EQ(ps->getPositionType(), c.type);
        ps->setPosition(100, 100);
        holder->addChild(ps);
        frames(1);
        holder->setPosition(50, 30);
        ps->setPosition(200, 100);
        frames(1);
        auto qs = quads();
        ASSERT_EQ(qs.size(), 4u);
        EXPECT_EQ(centre(qs[0]), c.firstDrawnAt);
        EXPECT_EQ(centre(qs[3]), c.newestDrawnAt);
        EXPECT_NEAR(qs[0].v[1].x - qs[0].v[0].x, 4, 1e-4) << "the size stays the file's";
    }
    expectProblem([] { ParticleSystemQuad::create("particles/badposition.plist"); }, "positionType \"7\" is not a whole number from 0 to 2");
    assets::setStrict(false);
    EXPECT_EQ(ParticleSystemQuad::create("particles/badposition.plist")->getPositionType(), PT::Relative);
}

TEST_F(ParticleTest, BurstRisesFadesAndDrawsAdditive) {
    auto* ps = emitter("particles/burst.plist");
    frames(6);
    ASSERT_GT(ps->getParticleCount(), 0u);
    const auto& p = ps->particles()[0];
    EXPECT_GT(p.position().y, 100);  // angle 90: upwards
    EXPECT_LT(p.color.a, 1.0f);      // fading towards 0
    auto qs = quads();
    ASSERT_EQ(qs.size(), ps->getParticleCount());
    EXPECT_TRUE(qs[0].additive);  // blendFuncDestination 1
}

TEST_F(ParticleTest, RadialEmitterCirclesInwards) {
    auto* ps = emitter("particles/radial.plist");
    frames(1);
    ASSERT_GT(ps->getParticleCount(), 0u);
    EXPECT_NEAR(ps->particles()[0].offset.length(), 50 - 40 * twtest::kFrame, 0.01);
    advance(0.5);
    EXPECT_NEAR(ps->particles()[0].offset.length(), 50 - 40 * (0.5 + twtest::kFrame), 0.01);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    auto* a = emitter("particles/burst.plist");
    auto* b = emitter("particles/burst.plist");
    auto* c = emitter("particles/burst.plist");
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    c->setRandomSeed(8);
    frames(6);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_EQ(a->getParticleCount(), c->getParticleCount());
    bool cDiffers = false;
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position(), b->particles()[i].position());
        EXPECT_EQ(a->particles()[i].color.r, b->particles()[i].color.r);
        cDiffers = cDiffers || !(a->particles()[i].position() == c->particles()[i].position());
    }
    EXPECT_TRUE(cDiffers);
}

TEST_F(ParticleTest, MissingFilesAreAssetProblemsAndTheEmitterKeepsWorking) {
    expectProblem([] { ParticleSystemQuad::create("particles/notexture.plist"); }, "missing image \"nothere.png\"");
    expectProblem([] { ParticleSystemQuad::create("particles/none.plist"); },
                  "missing particle file \"particles/none.plist\"");

    assets::setStrict(false);
    auto* untextured = emitter("particles/notexture.plist");
    auto* fileless = emitter("particles/none.plist");
    frames(3);
    EXPECT_EQ(untextured->getParticleCount(), 6u);
    ASSERT_NE(untextured->getTexture(), nullptr);
    EXPECT_TRUE(untextured->getTexture()->isPlaceholder());
    EXPECT_EQ(quads().size(), 6u);
    EXPECT_EQ(fileless->getParticleCount(), 0u);
    fileless->resetSystem();
    fileless->stopSystem();
}

// huge.plist asks for two billion particles; hostile.plist has 1e30, NaN, infinity and
// -1e300 in fields that become integers or floats.
TEST_F(ParticleTest, OutsizedAndNonFiniteValuesAreCappedOrRejected) {
    expectProblem([] { ParticleSystemQuad::create("particles/hostile.plist"); },
                  "maxParticles \"1e30\" is not a whole number");

    assets::setStrict(false);
    auto* huge = emitter("particles/huge.plist");
    EXPECT_EQ(huge->getTotalParticles(), 10000);
    EXPECT_EQ(logged("maxParticles 2000000000 capped at 10000"), 1);
    frames(2);
    EXPECT_LE(huge->getParticleCount(), 10000u);

    auto* hostile = emitter("particles/hostile.plist");
    EXPECT_EQ(hostile->getTotalParticles(), 0);
    EXPECT_FALSE(hostile->isAdditive());
    for (const char* field : {"maxParticles \"1e30\"", "emitterType \"nan\"", "blendFuncDestination \"inf\"",
                              "speed \"-1e300\""})
        EXPECT_EQ(logged(field), 1) << field;
    frames(2);
    EXPECT_EQ(hostile->getParticleCount(), 0u);
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedEmitterOffItsParent) {
    auto* ps = emitter("particles/burst.plist");
    ps->setAutoRemoveOnFinish(true);
    RefPtr<Node> keep(ps);
    advance(0.5);
    EXPECT_EQ(ps->getParent(), layer);  // stopped emitting, particles still alive
    advance(0.2 + 2 * twtest::kFrame);
    EXPECT_EQ(ps->getParent(), nullptr);
}

} // namespace

// The spa on its real scene file: rubbing a tool until the bar is full, what the bath does
// to the puppy's face, the glide home with touches kept out, the ear drops and the popup,
// the cheers, and the shampoo offered a second time by the banner-closed hook.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/input/InputRouter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Menu.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "game/app/SceneFactory.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

constexpr const char* kSelection = "sounds/selection.mp3";
constexpr const char* kCompletion = "sounds/completion.mp3";

class SpaTest : public twtest::GameTest {
protected:
    // The child closes the big banner as soon as the loading overlay has gone; the poll at
    // 4 s lets touches in, the intro offers the shampoo at 5 s, and the banner-closed hook
    // would offer it again at 9 s.
    void enter(double until = 9.0 + kFrame) {
        run(scenes::spa());
        spa = dynamic_cast<GamePlaySceneSpa*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        ASSERT_NE(spa, nullptr);
        closeBanner();
        advance(until - now());
    }

    Vec2 centre(Node* n) const { return ScriptSession::nodeCentre(n); }

    // Picks the tool on the counter, brings it onto its target (which counts nothing) and
    // rubs there back and forth in `moves` moves of 3.62 points, `perFrame` of them in each
    // frame; the finger stays down. A step of the bar is 3.6 points of travel over the
    // target, so each move is one step (the 0.02 over adds up to less than a step in 251).
    void rub(const char* tool, const char* target, int moves, int perFrame = 1) {
        down(centre(node(tool)));
        move(centre(node(target)) + Vec2(-18.1f, 0));  // where the wave starts
        rubMore(target, moves, perFrame);
    }
    void rubMore(const char* target, int moves, int perFrame = 1) {
        const Vec2 at = centre(node(target));
        for (int i = 0; i < moves; ++i) {
            const int j = (rubbed_ + i + 1) % 20;  // a triangle wave about the centre
            const float x = j <= 10 ? 3.62f * float(j) : 3.62f * float(20 - j);
            Context::getCurrent().getInputRouter().touchMove(901, at + Vec2(x - 18.1f, 0));
            if ((i + 1) % perFrame == 0 || i + 1 == moves) frames(1);
        }
        rubbed_ += moves;
    }
    int rubbed_ = 0;
    void lift() {
        up(centre(node("dummy")));
        rubbed_ = 0;
    }

    float progress() const { return spa->progressInner->getScaleX(); }

    GamePlaySceneSpa* spa = nullptr;
};

TEST_F(SpaTest, RubbingCompletesOnThe251stStepOverTheTargetAcrossTwoDrags) {
    enter();
    ASSERT_TRUE(spa->machine.enabled(steps::Set::Tool, 0));
    rub("shampo", "dummy", 100);
    EXPECT_TRUE(spa->stepBar->isVisible());
    EXPECT_EQ(spa->faceSoap->getOpacity(), 100);
    lift();
    advance(0.3);

    // Picked again, it carries on from where it was: 150 more steps fill the bar...
    rub("shampo", "dummy", 150);
    EXPECT_GE(progress(), 1.0f);
    EXPECT_NEAR(progress(), 1.0f, 1e-5);
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 0)) << "250 steps are not yet enough";
    // ...a finger held still over the puppy adds nothing...
    for (int i = 0; i < 30; ++i) {
        Context::getCurrent().getInputRouter().touchMove(901, spa->inHand[0]->getPosition());
        frames(1);
    }
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 0)) << "a still finger gives nothing";
    EXPECT_EQ(spa->faceSoap->getOpacity(), 250);
    EXPECT_FALSE(played(kCompletion));

    // ...and the next one finishes the step.
    rubMore("dummy", 1);
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 0));
    EXPECT_FALSE(spa->machine.held(steps::Set::Tool, 0));
    EXPECT_EQ(progress(), 0.0f);
    EXPECT_FALSE(spa->stepBar->isVisible());
    EXPECT_EQ(spa->faceSoap->getOpacity(), 255);
    EXPECT_TRUE(played(kCompletion));
    EXPECT_FALSE(spa->dropPart->isActive());
    EXPECT_FALSE(spa->bubble->isActive());

    // The bottle glides home, is put back on the counter, and 1.5 s later the shower asks.
    advance(0.2 + kFrame);
    EXPECT_FALSE(spa->inHand[0]->isVisible());
    EXPECT_TRUE(spa->shelf[0]->isVisible());
    EXPECT_EQ(spa->shelf[0]->getPosition(), Vec2(203, 94));
    advance(1.5 - 3 * kFrame);
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 1));
    advance(3 * kFrame);
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 1));
    EXPECT_EQ(spa->sceneTimeline->getStartFrame(), spa->sceneTimeline->getAnimationInfo("shower").start);
    lift();
}

// Foam builds up, the water washes it off while drops appear, the towel dries them; the
// brush cleans the teeth. Every cheer on the way is one of the nine clips.
TEST_F(SpaTest, TheBathChangesThePuppyStepByStep) {
    enter();
    rub("shampo", "dummy", 251);
    lift();
    EXPECT_EQ(spa->faceSoap->getOpacity(), 255);
    EXPECT_EQ(spa->faceDrop->getOpacity(), 0);
    advance(2.0);

    rub("shower", "dummy", 125);
    EXPECT_EQ(spa->faceSoap->getOpacity(), 130);
    EXPECT_EQ(spa->faceDrop->getOpacity(), 125);
    EXPECT_TRUE(spa->showerParticles->isActive());
    rubMore("dummy", 126);
    lift();
    EXPECT_EQ(spa->faceSoap->getOpacity(), 0);
    EXPECT_EQ(spa->faceDrop->getOpacity(), 255);
    advance(2.0);

    rub("towel", "dummy", 251);
    lift();
    EXPECT_EQ(spa->faceSoap->getOpacity(), 0);
    EXPECT_EQ(spa->faceDrop->getOpacity(), 0);
    advance(2.0);

    // The cup brings the brush out; the hint goes to the dirty teeth.
    ASSERT_TRUE(spa->machine.enabled(steps::Set::Tool, 3));
    tapNode("brush");
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 3));
    advance(1.8 + kFrame);
    ASSERT_TRUE(spa->machine.enabled(steps::Set::Tool, 4));
    EXPECT_EQ(spa->teethTarget->getOpacity(), 255);
    down(centre(node("brush1")));
    // (the hint hand wobbles a few points about where it was put)
    EXPECT_LT(spa->handHint->getPosition().distance(spa->teethTarget->getPosition()), 6);
    EXPECT_TRUE(spa->handHint->isVisible());
    move(centre(node("teethDummy")) + Vec2(-18.1f, 0));
    rubMore("teethDummy", 100);
    EXPECT_EQ(spa->teethTarget->getOpacity(), 155);
    rubMore("teethDummy", 151);
    EXPECT_EQ(spa->teethTarget->getOpacity(), 0);
    lift();
    // The brush cheers, goes back into its cup, and the ear drops ask 3.7 s later.
    advance(3.7 - 3 * kFrame);
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 5));
    advance(3 * kFrame);
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 5));

    const std::regex clip(R"(sounds/tool/expressions/[0-8]\.mp3)");
    int cheers = 0;
    for (const std::string& file : effects())
        if (file.rfind("sounds/tool/expressions/", 0) == 0) {
            EXPECT_TRUE(std::regex_match(file, clip)) << file;
            ++cheers;
        }
    EXPECT_EQ(cheers, 4);
}

// Off the target the tool still follows the finger and keeps its sound and emitters; they
// stop when the finger lifts, and the gate stays shut for the 0.2 s glide home.
TEST_F(SpaTest, LettingGoGlidesHomeWithTouchesKeptOut) {
    enter();
    clearTrace();
    rub("shampo", "dummy", 10);
    const Vec2 away(300, 500);
    move(away);
    EXPECT_EQ(spa->inHand[0]->getPosition(), away);
    EXPECT_TRUE(spa->dropPart->isActive());
    EXPECT_TRUE(spa->bubble->isActive());
    EXPECT_EQ(events("stop-effects").size(), 1u) << "only the one at the pick-up";
    EXPECT_EQ(count("effect", "file", "sounds/tool/drop.mp3"), 1) << "the loop starts once per drag";

    up(away);
    EXPECT_FALSE(spa->dropPart->isActive());
    EXPECT_FALSE(spa->isSceneTouchEnable());
    clearTrace();
    tap(centre(spa->shelf[0]));  // during the glide
    EXPECT_FALSE(spa->tinySpark->isActive());
    EXPECT_TRUE(events("stop-effects").empty());
    EXPECT_FALSE(played(kSelection) && spa->machine.held(steps::Set::Tool, 0));
    EXPECT_FALSE(spa->machine.held(steps::Set::Tool, 0));

    advance(0.2);
    EXPECT_TRUE(spa->isSceneTouchEnable());
    EXPECT_TRUE(spa->shelf[0]->isVisible());
    EXPECT_FALSE(spa->inHand[0]->isVisible());
    EXPECT_EQ(spa->inHand[0]->getPosition(), Vec2(203, 94));
    EXPECT_TRUE(spa->sceneTimeline->isLooping());
    EXPECT_EQ(spa->sceneTimeline->getStartFrame(), spa->sceneTimeline->getAnimationInfo("shampo").start);
    EXPECT_NEAR(progress(), 0.04f, 1e-6) << "the progress stays";
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 0));
}

// The finger that holds the tool owns its loop: another finger's end (a palm lifting) does
// not start the loop again on the next moves. The dispatcher hands a room only the end of
// the touch it claimed, so the machine is given the other finger's end itself.
TEST_F(SpaTest, AnotherFingerLiftingLeavesTheRubbingLoopPlayingOnce) {
    enter();
    clearTrace();
    rub("shampo", "dummy", 10);
    EXPECT_EQ(count("effect", "file", "sounds/tool/drop.mp3"), 1);
    RefPtr<Touch> palm(new Touch(902, Vec2(300, 500)));
    palm->release();
    spa->machine.touchEnded(palm.get());
    rubMore("dummy", 10);
    EXPECT_EQ(count("effect", "file", "sounds/tool/drop.mp3"), 1) << "one loop, still the first";
    EXPECT_EQ(events("stop-effects").size(), 1u) << "only the one at the pick-up";
    EXPECT_NEAR(progress(), 0.08f, 1e-6) << "the first finger went on rubbing";
}

// A tool whose step has not come does nothing, but the touch is still the scene's: the
// spark fires and follows the finger.
TEST_F(SpaTest, ATouchOnAToolNotOfferedIsClaimedAndDoesNothingElse) {
    enter();
    clearTrace();
    down(centre(spa->shelf[2]));
    EXPECT_TRUE(spa->tinySpark->isActive());
    move(centre(spa->bodyTarget));
    EXPECT_EQ(spa->tinySpark->getPosition(), centre(spa->bodyTarget)) << "moves still come";
    EXPECT_FALSE(spa->machine.held(steps::Set::Tool, 2));
    EXPECT_FALSE(spa->inHand[2]->isVisible());
    EXPECT_FALSE(spa->stepBar->isVisible());
    EXPECT_EQ(spa->faceDrop->getOpacity(), 0);
    up(centre(spa->bodyTarget));
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(events("stop-effects").empty());
}

TEST_F(SpaTest, EarDropsFinishOnTheFirstMoveOverTheEarAndThePopupFollows7_9sLater) {
    enter();
    spa->machine.withdraw(steps::Set::Tool, 0);
    spa->machine.offer(steps::Set::Tool, 5);
    down(centre(spa->shelf[5]));
    EXPECT_LT(spa->handHint->getPosition().distance(Vec2(715, 380)), 6);
    EXPECT_TRUE(spa->handHint->isVisible());
    move(Vec2(800, 250));
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 5));
    move(centre(spa->earTarget) + Vec2(60, 60));  // the bottle's corner just meets the ear
    const double reached = now();
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 5));
    EXPECT_FALSE(spa->machine.held(steps::Set::Tool, 5));
    EXPECT_FALSE(spa->handHint->isVisible());
    up(centre(spa->earTarget));
    EXPECT_TRUE(spa->isSceneTouchEnable()) << "nothing glides home";

    advance(reached + 7.9 - 2 * kFrame - now());
    EXPECT_EQ(spa->levelUp, nullptr);
    EXPECT_TRUE(played("sounds/tool/drop.mp3"));
    advance(3 * kFrame);
    ASSERT_NE(spa->levelUp, nullptr);
    EXPECT_EQ(spa->levelUp->getLocalZOrder(), 20);
    EXPECT_TRUE(played("sounds/star-particles-2.mp3"));
    EXPECT_TRUE(played("sounds/congratulation.mp3"));
    EXPECT_EQ(spa->nextBtn->getScaleX(), 0.0f);
    EXPECT_EQ(spa->homeBtn->getScaleX(), 0.0f);
    EXPECT_FALSE(spa->soundMenu->isVisible());
}

// A quick child finishes the shampoo before the banner-closed hook runs (3 s and 5 s after
// the poll at 4 s): the hook leaves the bath alone, neither bringing the counter in again
// nor offering the shampoo a second time, and the shower stays the next step.
TEST_F(SpaTest, TheBannerClosedHookLeavesABegunBathAlone) {
    enter(5.0 + kFrame);
    ASSERT_TRUE(spa->machine.enabled(steps::Set::Tool, 0));
    rub("shampo", "dummy", 251, 6);  // a fast finger: six moves a frame
    lift();
    ASSERT_FALSE(spa->machine.enabled(steps::Set::Tool, 0));
    ASSERT_LT(now(), 7.0);

    advance(9.0 + kFrame - now());
    EXPECT_FALSE(spa->machine.enabled(steps::Set::Tool, 0));
    EXPECT_TRUE(spa->machine.enabled(steps::Set::Tool, 1));
    EXPECT_EQ(count("timeline", "anim", "btnIn"), 1) << "the counter came in once, with the intro";
    EXPECT_EQ(spa->sceneTimeline->getStartFrame(), spa->sceneTimeline->getAnimationInfo("shower").start);
}

} // namespace

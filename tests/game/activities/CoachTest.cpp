// What the kitchen does beside its steps, on the frame clock: the idle coach that shows a
// child who has stopped the way on, the selectors and shelf buttons that look inactive
// until offered, and the puppies and the girl, who answer a touch at any time.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/session/ScriptSession.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/app/SceneFactory.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

class CoachTest : public twtest::GameTest {
protected:
    // In the kitchen with the banner closed: touches are let in from 4 s. `seen` is when
    // the room saw the banner go (it looks every 2 s).
    void enter() {
        run(scenes::eating());
        room = dynamic_cast<GamePlaySceneEating*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        ASSERT_NE(room, nullptr);
        closeBanner();
        for (int i = 0; i < 90 && room->promoOpen; ++i) frames(1);
        ASSERT_FALSE(room->promoOpen);
        seen = now();
        advance(4.0 + kFrame - now());
    }

    // Steps frame by frame until tool step `slot` is offered; the time it was.
    double untilOffered(int slot) {
        for (int i = 0; i < 30 * 30 && !room->machine.enabled(steps::Set::Tool, slot); ++i) frames(1);
        EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, slot));
        return now();
    }

    // Session times of the coach's showings since the last clearTrace().
    std::vector<double> showings() const {
        std::vector<double> out;
        for (auto& e : events("coach")) out.push_back(e["t"].get<double>());
        return out;
    }

    Node* hand() const { return room->coach->getChildByName("coachHand"); }
    Vec2 inLayer(Node* n) const {
        return room->convertToNodeSpace(ScriptSession::nodeCentre(n));
    }

public:
    void pressBack() { key(6); }
    void press(Vec2 p) { down(p); }
    void drag(Vec2 p) { move(p); }

    GamePlaySceneEating* room = nullptr;
    double seen = 0;
};

// The kitchen offers selector 1 a second after it came in, under the banner: five still
// seconds after the child has closed it (the room sees it go), the hand taps the selector
// and its prompt plays.
TEST_F(CoachTest, TheHandTapsTheSelectorFiveStillSecondsAfterTheBannerWent) {
    enter();
    ASSERT_GT(seen, 1.0) << "the selector was offered under the banner";
    clearTrace();
    advance(seen + 5 - kFrame - now());
    EXPECT_TRUE(showings().empty());
    advance(2 * kFrame);
    ASSERT_EQ(showings().size(), 1u);
    EXPECT_NEAR(showings()[0], seen + 5, kFrame + 1e-6);
    const auto shown = events("coach")[0];
    EXPECT_EQ(shown["room"], "eating");
    EXPECT_EQ(shown["step"], "select1");
    EXPECT_EQ(shown["target"], "select1");
    EXPECT_TRUE(played("sounds/coach/bubble.mp3"));
    EXPECT_TRUE(room->coach->showing());
    EXPECT_LT(hand()->getPosition().distance(inLayer(room->machine.node("select1"))), 1.0f) << "on the selector";
}

// It comes back every 8 s until a touch, which sends it away at once and starts the five
// seconds again; the step waits as it was.
TEST_F(CoachTest, ItComesBackEveryEightSecondsUntilATouchAndFiveAfterIt) {
    enter();
    tapNode("select1");
    const double offered = untilOffered(1);
    clearTrace();
    advance(offered + 5 - kFrame - now());
    EXPECT_TRUE(showings().empty());
    advance(offered + 13 + kFrame - now());
    ASSERT_EQ(showings().size(), 2u);
    EXPECT_NEAR(showings()[0], offered + 5, kFrame + 1e-6);
    EXPECT_NEAR(showings()[1], offered + 13, kFrame + 1e-6);

    advance(0.5);
    ASSERT_TRUE(room->coach->showing());
    tap(Vec2(480, 600));  // beside everything
    const double touched = now() - kFrame;
    EXPECT_FALSE(room->coach->showing());
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 1));
    advance(touched + 5 - kFrame - now());
    EXPECT_EQ(showings().size(), 2u);
    advance(2 * kFrame);
    ASSERT_EQ(showings().size(), 3u);
    EXPECT_NEAR(showings()[2], touched + 5, kFrame + 1e-6);
}

// For a drag the hand presses on the thing and carries it to its target: the milk to the bowl.
TEST_F(CoachTest, OnADragTheHandTravelsFromTheThingToItsTarget) {
    enter();
    tapNode("select1");
    const double offered = untilOffered(1);
    clearTrace();
    advance(offered + 5 + kFrame - now());
    ASSERT_EQ(showings().size(), 1u);
    const auto shown = events("coach")[0];
    EXPECT_EQ(shown["step"], "milk");
    EXPECT_EQ(shown["target"], "bowlUpper");
    EXPECT_TRUE(played("sounds/coach/milk.mp3"));
    EXPECT_LT(hand()->getPosition().distance(inLayer(room->machine.node("milk"))), 1.0f);
    advance(1.5);  // faded in, pressed, carried
    EXPECT_LT(hand()->getPosition().distance(inLayer(room->machine.node("bowlUpper"))), 1.0f);
    advance(1.0);
    EXPECT_FALSE(room->coach->showing()) << "the gesture is over before the next showing";
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 1)) << "it only showed";
    EXPECT_FALSE(room->machine.held(steps::Set::Tool, 1));
}

// The coach says nothing while the child cannot see the room or is busy in it: under the
// exit dialog (which shuts the touch gate), or while a finger holds the milk still.
struct Silence {
    const char* what;
    void (*begin)(CoachTest& t, GamePlaySceneEating& room);
};

class CoachSilenceTest : public CoachTest, public ::testing::WithParamInterface<Silence> {};

TEST_P(CoachSilenceTest, NothingShows) {
    enter();
    tapNode("select1");
    untilOffered(1);
    GetParam().begin(*this, *room);
    clearTrace();
    advance(20);
    EXPECT_TRUE(showings().empty());
    EXPECT_FALSE(played("sounds/coach/milk.mp3"));
    EXPECT_FALSE(room->coach->showing());
}

INSTANTIATE_TEST_SUITE_P(
    Covered, CoachSilenceTest,
    ::testing::Values(Silence{"exitDialog", [](CoachTest& fixture, GamePlaySceneEating&) { fixture.pressBack(); }},
                      Silence{"exitDialogOverADrag",
                              [](CoachTest& fixture, GamePlaySceneEating& room) {
                                  const Vec2 milk = ScriptSession::nodeCentre(room.machine.node("milk"));
                                  fixture.press(milk);
                                  fixture.drag(milk + Vec2(0, -10));
                                  fixture.pressBack();  // ends the drag: the milk slides home under the dialog
                              }},
                      Silence{"fingerOnTheMilk",
                              [](CoachTest& fixture, GamePlaySceneEating& room) {
                                  fixture.press(ScriptSession::nodeCentre(room.machine.node("milk")));
                              }}),
    [](const ::testing::TestParamInfo<Silence>& test) { return std::string(test.param.what); });

// Selectors and shelf buttons look inactive until their step is offered, and again once
// it has started: the second puppy's selector next to the first, the shelf before the milk.
TEST_F(CoachTest, SelectorsAndShelfButtonsLookInactiveUntilOffered) {
    enter();
    auto looksLive = [this](const char* path) {
        Node* n = room->machine.node(path);
        return n->getColor() == Color3B{255, 255, 255} && n->getOpacity() == 255;
    };
    auto looksGrey = [this](const char* path) {
        Node* n = room->machine.node(path);
        return n->getColor() == Color3B{150, 150, 150} && n->getOpacity() == 170;
    };
    EXPECT_TRUE(looksLive("select1"));
    EXPECT_TRUE(looksGrey("select2"));
    EXPECT_EQ(room->machine.node("select2")->getChildByName("icon")->getColor(), (Color3B{150, 150, 150}))
        << "its picture is greyed too";
    for (const char* button : {"grid/btn1", "grid/btn2", "grid/btn3", "grid/btn4"}) EXPECT_TRUE(looksGrey(button)) << button;
    EXPECT_EQ(room->machine.node("select2")->getNumberOfRunningActions(), 0u) << "and it does not pulse";
    tapNode("select1");
    EXPECT_TRUE(looksGrey("select1")) << "done with";
    EXPECT_TRUE(looksLive("milk")) << "what is not a selector or a shelf button keeps its look";
}

// A puppy tapped while a step's script plays (both lap the milk on their own timelines)
// wiggles with a bark on a timeline of its own: the lapping goes on, and a second tap while
// it answers adds nothing. Once the answer is over it answers again.
TEST_F(CoachTest, APuppyAnswersATouchDuringAScriptWithoutCuttingItsAnimation) {
    enter();
    tapNode("select1");
    untilOffered(1);
    down(ScriptSession::nodeCentre(room->machine.node("milk")));
    move(ScriptSession::nodeCentre(room->machine.node("bowlUpper")));
    up(ScriptSession::nodeCentre(room->machine.node("bowlUpper")));
    const double dropped = now() - 2 * kFrame;
    advance(dropped + 7 - now());  // the puppies lap from 6.4 s after the drop
    Timeline* lapping = room->machine.timeline("dogs/dog1");
    const int milkStart = lapping->getAnimationInfo("milk").start;
    ASSERT_TRUE(lapping->isPlaying());
    ASSERT_EQ(lapping->getStartFrame(), milkStart);
    clearTrace();

    tapNode("dogs/dog1");
    ASSERT_EQ(events("reaction").size(), 1u);
    EXPECT_EQ(events("reaction")[0]["node"], "dogs/dog1");
    EXPECT_EQ(count("effect", "file", "sounds/reactions/bark.mp3"), 1);
    EXPECT_EQ(count("timeline", "anim", "wiggle"), 1);
    EXPECT_TRUE(events("stop-effects").empty()) << "the pouring's sounds go on";
    advance(0.1);
    EXPECT_NE(descendantByPath(room->sceneNode, "dogs/dog1/centreBone2")->getRotation(), 0.0f) << "it wiggles";
    EXPECT_TRUE(lapping->isPlaying());
    EXPECT_EQ(lapping->getStartFrame(), milkStart) << "still lapping the milk";

    tapNode("dogs/dog1");  // mashing
    EXPECT_EQ(events("reaction").size(), 1u);
    EXPECT_EQ(count("effect", "file", "sounds/reactions/bark.mp3"), 1);

    advance(0.8);
    EXPECT_EQ(descendantByPath(room->sceneNode, "dogs/dog1/centreBone2")->getRotation(), 0.0f) << "back at rest";
    tapNode("dogs/dog1");
    EXPECT_EQ(events("reaction").size(), 2u);
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 2)) << "the steps were not moved on";
}

}  // namespace

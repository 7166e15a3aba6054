// The kitchen through its real scene file on the frame clock: both meals played the way a
// child plays them, with the trace of every step checked against the kitchen's timings,
// and the ways a small finger gets it wrong.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/ui/Menu.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/app/SceneFactory.h"
#include "game/services/LevelUp.h"
#include "game/services/NodeOps.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

// Names here are matched against the "file" field of the trace, so they have to equal what the
// engine logs, character for character.
constexpr const char* kMainFile = "Level2.csb";
constexpr const char* kSelection = "sounds/selection.mp3";
// Not a real path: check() compares against this word and then accepts a clip by its folder,
// because which praise clip plays is not fixed.
constexpr const char* kVoice = "voice";  // any of the nine praise clips

// What the trace must show, `at` seconds after the step's touch: a timeline animation
// ("Level2.csb" plays "milkMove"), a pause at a frame, or an effect.
struct Expect {
    double at;
    const char* file;
    const char* anim;   // nullptr: `frame`
    // Tells the three kinds of expectation apart together with `anim`: -1 goes with a named
    // animation, -2 marks an effect, and zero or more is the frame a timeline is paused at.
    int frame = -1;
};

// The -2 sends check() to the effect events instead of the timeline ones; it is not a frame.
Expect fx(double at, const char* file) { return {at, file, nullptr, -2}; }
Expect anim(double at, const char* file, const char* name) { return {at, file, name}; }
// With `anim` null and a real frame number, check() compares the event's "frame" value.
Expect pose(double at, const char* file, int f) { return {at, file, nullptr, f}; }

// One touch of a meal and its consequences. `slot` is the step's index in the machine's Tool set,
// which playMeal() requires to be enabled before it plays the step. `next` counts from the same
// touch as `expect`, so for a drag it includes the frame between pick and drop.
struct Step {
    int slot;
    const char* touch;          // node path below the scene file's root
    const char* target;         // drag: where it is dropped; nullptr for a tap
    std::vector<Expect> expect; // relative to the pick (drag) or the tap
    double next;                // when the following step is offered
};

const char* kKnife = "sounds/tool/knife.mp3";
const char* kKnife1 = "sounds/tool/knife1.mp3";
// Nested scenes log under their own file names: the egg is touched as "working1/egg" in the main
// scene, but its move is expected from Level2_Working1.csb.
const char* kDogs = "Level2Dogs.csb";
const char* kDog1 = "Level2_Dog1.csb";
const char* kDog2 = "Level2_Dog2.csb";
const char* kStove = "Level2_Working1.csb";
const char* kOven = "Level2_Working2.csb";

// One meal, written out from the kitchen's timings (a drag's times count from its drop,
// which comes on the first move after the pick, one frame later).
std::vector<Step> meal(bool second) {
    // The meals differ in their first step and in how the last one ends; slots 1 to 12 are shared.
    // Index and slot agree in the first meal, while index 0 of the second is slot 13.
    std::vector<Step> steps;
    if (!second) {
        steps.push_back({0, "select1", nullptr,
                         {fx(0, kSelection), anim(0.5, kDogs, "dog1"), anim(2, kMainFile, "gridIn"),
                          anim(4, kMainFile, "milkBlink")},
                         4});
    } else {
        // The second meal has to rewind what the first one left behind, so the main, stove and
        // oven timelines must all be paused at frame 0 on the tap itself.
        steps.push_back({13, "select2", nullptr,
                         {fx(0, kSelection), pose(0, kMainFile, 0), pose(0, kStove, 0), pose(0, kOven, 0),
                          anim(0.5, kDogs, "dog2"), anim(2, kMainFile, "gridIn"), anim(4, kMainFile, "milkBlink")},
                         4});
    }
    const double d = kFrame;  // pick to drop
    // Poses at 0 belong to the pick, times with `d` to the drop. For btn1 the knife sounds 0.4 s
    // after the drop, praise follows at 1.9 s and the next step is offered at 3.4 s, each one
    // frame later when counted from the pick. Slots 10 and 11 touch the same oven door, and the
    // second touch counts from its own tap.
    steps.insert(steps.end(), {
        {1, "milk", "bowlUpper",
         {pose(0, kMainFile, 135), anim(d + 0.4, kMainFile, "milkMove"), fx(d + 0.4, "sounds/tool/pouring-liquid.mp3"),
          fx(d + 5.4, kVoice), anim(d + 6.4, kDog1, "milk"), anim(d + 6.4, kDog2, "milk"), anim(d + 10.4, kDog1, "ani1"),
          anim(d + 10.4, kMainFile, "bowlOut")},
         d + 11.9},
        {2, "grid/btn1", "dummy",
         {fx(0, kSelection), anim(d + 0.4, kMainFile, "itemMove1"), fx(d + 0.4, kKnife), fx(d + 1.9, kVoice)},
         d + 3.4},
        {3, "grid/btn2", "dummy",
         {anim(d + 0.4, kMainFile, "item2"), fx(d + 0.4, kKnife), fx(d + 1.9, kVoice)}, d + 3.4},
        {4, "grid/btn3", nullptr, {anim(0.5, kMainFile, "bowlIn"), anim(1.5, kMainFile, "hand")}, 1.5},
        {5, "plate", "bowlUpper",
         {pose(0, kMainFile, 675), anim(d + 0.4, kMainFile, "plateMove"), fx(d + 0.4, kKnife1), fx(d + 2.4, kVoice),
          anim(d + 3.9, kDog2, "milk"), anim(d + 7.9, kDog2, "ani1"), anim(d + 9.4, kMainFile, "plateOut")},
         d + 10.9},
        {6, "grid/btn4", "dummy",
         {anim(d + 0.4, kMainFile, "item3"), fx(d + 0.4, kKnife), fx(d + 1.9, kVoice), anim(d + 4.9, kStove, "eggBlink")},
         d + 4.9},
        {7, "working1/egg", "working1/stove",
         {pose(0, kStove, 30), anim(d + 0.4, kStove, "eggMove"), fx(d + 0.4, kKnife1), fx(d + 2.4, kVoice),
          anim(d + 5.4, kMainFile, "handEgg")},
         d + 5.4},
        {8, "eggMain", "dummy",
         {pose(0, kMainFile, 1025), anim(d + 0.4, kMainFile, "eggMove"), fx(d + 0.4, kKnife), fx(d + 1.9, kVoice),
          anim(d + 5.9, kOven, "hand1")},
         d + 5.9},
        {9, "working2/pizzaItems", "working2/pizzaPlate",
         {pose(0, kOven, 55), anim(d + 0.4, kOven, "move1"), fx(d + 0.4, kKnife1), fx(d + 1.4, kVoice),
          anim(d + 2.4, kOven, "ovenIn")},
         d + 4.4},
        {10, "working2/ovenDoor", nullptr, {anim(0.5, kOven, "pizzaMove"), fx(7.5, kVoice)}, 9.5},
        {11, "working2/ovenDoor", nullptr,
         {anim(0.5, kOven, "bakedPizza"), fx(2.5, kVoice), anim(5.5, kMainFile, "handPizza")}, 5.5},
    });
    // Kept out of the list above because its ending depends on the meal.
    Step last{12, "pizzaMain", "dummy",
              {pose(0, kMainFile, 1165), anim(d + 0.4, kMainFile, "pizzaMove"), fx(d + 0.4, kKnife), fx(d + 1.9, kVoice)},
              d + 3.9};
    // The first meal ends with an animation in the main scene, the second with the two celebration
    // sounds, both 3.9 s after the drop.
    if (!second)
        last.expect.push_back(anim(d + 3.9, kMainFile, "dridOut"));
    else
        last.expect.insert(last.expect.end(),
                           {fx(d + 3.9, "sounds/star-particles-2.mp3"), fx(d + 3.9, "sounds/congratulation.mp3")});
    steps.push_back(last);
    return steps;
}

// Fixture that plays scripted steps against the real kitchen. enter() must come first, since the
// helpers below reach the scene through `kitchen`. playMeal() then drives play() and, when asked,
// check() for each step.
class Eating : public twtest::GameTest {
protected:
    // In the kitchen with the banner closed at once and both enablings of step 0 behind us.
    GamePlaySceneEating* enter(double settle = 6.0) {
        run(scenes::eating());
        kitchen = dynamic_cast<GamePlaySceneEating*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_NE(kitchen, nullptr);
        closeBanner();
        // Advances to an absolute time, whatever closing the banner has used up. The default stops
        // at 10 s on the test clock, while enter(3.5) stops at 7.5 s.
        advance(4.0 + settle - now());
        return kitchen;
    }

    Node* at(const char* path) const { return descendantByPath(kitchen->sceneNode, path); }
    // Looked up at every call, so a control that has moved is touched where it is now.
    Vec2 centre(const char* path) const { return ScriptSession::nodeCentre(at(path)); }

    // Plays one step as a child does; returns the time of the touch that started it.
    double play(const Step& s) {
        // Leaves just this step's events in the trace, so check() cannot match a sound or
        // animation from an earlier step.
        clearTrace();
        // A control answers once it shows: wait for one that is still coming in.
        for (int i = 0; i < 60 && !nodeops::onScreen(at(s.touch)); ++i) frames(1);
        // Read after the wait above, so expected times count from the touch and not from the
        // moment the step was offered.
        const double t0 = now();
        if (!s.target) {
            tap(centre(s.touch));
        } else {
            down(centre(s.touch));
            // The move onto the target is what makes the drop; the release after it merely ends
            // the touch.
            move(centre(s.target));
            up(centre(s.target));
        }
        return t0;
    }

    // Looks for every expectation separately. One matching event is enough, so extra events and
    // the order of events are not noticed here; tests that care use count() instead.
    void check(const Step& s, double t0) const {
        SCOPED_TRACE("step " + std::to_string(s.slot));
        auto trace = events("timeline");
        auto fxs = events("effect");
        for (const Expect& e : s.expect) {
            bool found = false;
            const std::string what = std::string(e.file) + (e.anim ? std::string(" ") + e.anim : "");
            // Accepts an event up to one frame early or late, plus 2 ms of slack. The step's own
            // wait in playMeal() must therefore outlast its last expectation by more than that.
            auto near = [&](const nlohmann::json& ev) { return std::abs(ev["t"].get<double>() - (t0 + e.at)) <= kFrame + 2e-3; };
            if (e.frame == -2) {
                for (auto& ev : fxs) {
                    const std::string f = ev["file"];
                    // Wrapping kVoice in a std::string makes this compare the text and not the two
                    // pointers.
                    const bool match = e.file == std::string(kVoice) ? f.rfind("sounds/tool/speaking/", 0) == 0 : f == e.file;
                    found |= match && near(ev);
                }
            } else {
                for (auto& ev : trace) {
                    if (ev["file"] != e.file || !near(ev)) continue;
                    // An event without the key yields "" or -1, so a pause cannot pass for a named
                    // animation, nor an animation for a pose.
                    if (e.anim) found |= ev.value("anim", "") == e.anim;
                    else found |= ev.value("frame", -1) == e.frame;
                }
            }
            EXPECT_TRUE(found) << what << " at +" << e.at << " (touch at " << t0 << ")";
        }
    }

    // Plays a meal's steps [0, upTo), checking them when asked.
    void playMeal(bool second, size_t upTo = 99, bool checkTrace = false) {
        // `upTo` is an exclusive index: playMeal(false, 1) plays the puppy selection and leaves
        // the milk offered, and 10 stops with the oven door offered. The default of 99 is beyond
        // the last step.
        auto steps = meal(second);
        for (size_t i = 0; i < steps.size() && i < upTo; ++i) {
            const Step& s = steps[i];
            // A failure here leaves playMeal() but not the test that called it, so later checks in
            // the test still run.
            ASSERT_TRUE(kitchen->machine.enabled(steps::Set::Tool, s.slot)) << "step " << s.slot << " is offered";
            const double t0 = play(s);
            // Subtracting now() discounts the frames play() has already used. The milk's `next` is
            // one frame plus 11.9 s, so the wait ends 11.9 s and three frames after the pick, late
            // enough for events due exactly when the next step is offered.
            advance(t0 + kFrame + s.next + kFrame - now());
            // Has to come before the next play(), which clears the trace.
            if (checkTrace) check(s, t0);
        }
    }

    GamePlaySceneEating* kitchen = nullptr;
};

TEST_F(Eating, BothMealsRunToThePopupOnTheKitchensTimings) {
    enter();
    playMeal(false, 99, true);
    EXPECT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 13)) << "the second puppy is offered";
    // Being offered the second puppy does not start its meal; the flag changes with the tap on
    // selector 2.
    EXPECT_FALSE(kitchen->secondMeal());
    EXPECT_GT(at("select2")->getNumberOfRunningActions(), 0u) << "selector 2 pulses";

    playMeal(true, 99, true);
    LevelUp* popup = nullptr;
    for (Node* child : kitchen->getChildren())
        if (auto* p = dynamic_cast<LevelUp*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 20);
    EXPECT_EQ(popup->sceneNumber, 2);
    EXPECT_EQ(kitchen->nextBtn->getScaleX(), 0);
    EXPECT_EQ(kitchen->homeBtn->getScaleX(), 0);
    EXPECT_FALSE(kitchen->soundMenu->isVisible());
    // The meal is over, so no slot may still answer a touch behind the popup.
    for (int i = 0; i < activities::kToolSlots; ++i) EXPECT_FALSE(kitchen->machine.enabled(steps::Set::Tool, i)) << i;
    EXPECT_EQ(at("select2")->getNumberOfRunningActions(), 0u) << "no pulse after the second meal";
}

TEST_F(Eating, SecondMealStartsFromTheReset) {
    enter();
    playMeal(false);
    // Hidden by hand, so that the full opacity found below can only come from the reset.
    at("bowlFruit")->setOpacity(0);
    // Only the selector's tap is played, with no waiting afterwards: the reset has to be complete
    // at once, before the 0.5 s animation of the second puppy.
    const double t0 = play(meal(true).front());
    (void)t0;
    EXPECT_TRUE(kitchen->secondMeal());
    for (const char* hidden : {"plate2", "item1", "item2", "item3", "pizzaMain", "eggMain"})
        EXPECT_FALSE(at(hidden)->isVisible()) << hidden;
    for (const char* shown : {"bowlMilk", "grid/btn1", "grid/btn2", "grid/btn3", "grid/btn4"})
        EXPECT_TRUE(at(shown)->isVisible()) << shown;
    EXPECT_EQ(at("bowlFruit")->getOpacity(), 255);
    EXPECT_EQ(at("select2")->getNumberOfRunningActions(), 1u) << "its pulse stopped, its script runs";
    EXPECT_FALSE(kitchen->machine.enabled(steps::Set::Tool, 13));
}

TEST_F(Eating, TheOvenDoorsSecondTapWaitsForTheBaking) {
    enter();
    playMeal(false, 10);
    ASSERT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 10));
    clearTrace();
    tapNode("working2/ovenDoor");
    // The tap takes a frame, so this steps back to the moment of the touch, from which the 9.5 s
    // are counted.
    const double first = now() - kFrame;
    advance(1.0);
    tapNode("working2/ovenDoor");
    EXPECT_EQ(count("effect", "file", kSelection), 1) << "the second tap does nothing";
    // Stops one frame short of the offer; the two frames after it end one frame past it, which
    // pins the moment from both sides.
    advance(first + 9.5 - kFrame - now());
    EXPECT_FALSE(kitchen->machine.enabled(steps::Set::Tool, 11));
    advance(2 * kFrame);
    EXPECT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 11)) << "9.5 s after the first tap";
    EXPECT_TRUE(kitchen->handHint->isVisible());
    tapNode("working2/ovenDoor");
    EXPECT_FALSE(kitchen->handHint->isVisible());
    // Slot 11 starts its animation 0.5 s after the tap; a count of one shows that the early tap
    // did not start it as well.
    advance(0.5 + kFrame);
    EXPECT_EQ(count("timeline", "anim", "bakedPizza"), 1);
}

TEST_F(Eating, MilkLetGoShortOfTheBowlSlidesBackAndBlinksAgain) {
    enter();
    playMeal(false, 1);
    const Vec2 home(445, 121);
    ASSERT_EQ(at("milk")->getPosition(), home);
    down(centre("milk"));
    move({300, 300});
    EXPECT_EQ(at("milk")->getPosition(), Vec2(300, 300));
    // Cleared before letting go, so the one "milkBlink" counted below is the restarted one and not
    // that of the first offer.
    clearTrace();
    up({300, 300});
    EXPECT_FALSE(kitchen->isSceneTouchEnable()) << "touches wait for the slide";
    // Touches the spot where the milk was just released, so a refusal comes from the closed touch
    // gate and not from missing the milk.
    down({300, 300});
    EXPECT_FALSE(kitchen->machine.held(steps::Set::Tool, 1));
    up({300, 300});
    advance(0.2);
    EXPECT_EQ(at("milk")->getPosition(), home);
    EXPECT_EQ(count("timeline", "anim", "milkBlink"), 1);
    EXPECT_TRUE(kitchen->isSceneTouchEnable());
    EXPECT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 1));
    down(centre("milk"));
    EXPECT_TRUE(kitchen->machine.held(steps::Set::Tool, 1)) << "picked up again";
    up(centre("milk"));
}

TEST_F(Eating, OnlyTheOfferedShelfButtonAnswersAndAFoodLetGoGoesBackToIt) {
    enter();
    playMeal(false, 2);
    ASSERT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 2));
    clearTrace();
    // Button 2 belongs to slot 3, while slot 2 is the one on offer.
    tap(centre("grid/btn2"));
    EXPECT_FALSE(played(kSelection)) << "button 2 is not offered yet";
    EXPECT_TRUE(at("grid/btn2")->isVisible());

    // Picking swaps two nodes: the shelf button hides and the loose food shows in its place.
    // Letting go short of the target must undo both, and also bring the hidden food back to its
    // starting position.
    down(centre("grid/btn1"));
    EXPECT_FALSE(at("grid/btn1")->isVisible());
    EXPECT_TRUE(at("item1")->isVisible());
    move({760, 420});
    up({760, 420});
    advance(0.2 + kFrame);
    EXPECT_FALSE(at("item1")->isVisible());
    EXPECT_TRUE(at("grid/btn1")->isVisible());
    EXPECT_EQ(at("grid/btn1")->getNumberOfRunningActions(), 1u) << "button 1 pulses again";
    EXPECT_EQ(at("item1")->getPosition(), Vec2(903, 443));
    EXPECT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 2));
}

// A quick child taps selector 1 as soon as the bubbles have dropped in (3 s after the poll),
// before the banner-closed hook's second part (5 s after it): the hook leaves the begun meal
// alone, and the bubble's spot, faded away, answers nothing later on.
TEST_F(Eating, AQuickChildStartsTheMealOnce) {
    // Stops at 7.5 s, which is 3.5 s past the 4 s mark and so between the bubbles' arrival at 3 s
    // and the hook's second part at 5 s.
    enter(3.5);
    ASSERT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 0)) << "offered by the intro";
    tapNode("select1");
    EXPECT_FALSE(kitchen->machine.enabled(steps::Set::Tool, 0));
    // Long enough to pass the hook's second part and also the 4 s after which the selector's step
    // offers the milk.
    advance(4.0);
    EXPECT_FALSE(kitchen->machine.enabled(steps::Set::Tool, 0)) << "not offered again by the banner-closed hook";
    EXPECT_EQ(count("timeline", "anim", "shampo"), 0) << "the bubbles' glow did not restart";
    ASSERT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 1));
    clearTrace();
    tap(centre("select1"));
    advance(1.0);
    EXPECT_EQ(count("timeline", "anim", "gridIn"), 0);
    EXPECT_TRUE(events("stop-effects").empty());
    EXPECT_TRUE(kitchen->machine.enabled(steps::Set::Tool, 1));
}

} // namespace

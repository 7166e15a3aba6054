// The guided-step machine on a small room of its own (tests/fixtures/scenes/steps.csb):
// a selector to tap, a shelf offset from the layer with two buttons, a cup to pour into a
// bowl, and a hidden panel with a piece that behaves like the doctor's bones.
#include <set>
#include <string>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/base/Trace.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/ActivityScene.h"
#include "game/activities/steps/StepMachine.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

using namespace tw;
using namespace steps;
using twtest::kFrame;

namespace {

constexpr const char* kRoom = TW_TEST_FIXTURES "/scenes/steps.csb";
constexpr const char* kKnife = "sounds/tool/knife.mp3";
constexpr const char* kSelection = "sounds/selection.mp3";

const ActivityConfig& roomConfig() {
    static const ActivityConfig cfg = [] {
        ActivityConfig c = activities::kEating;
        c.sceneFile = kRoom;
        c.bannerClosedIntro = false;
        c.idleLoop = false;
        c.girlNode = c.girlFile = nullptr;
        return c;
    }();
    return cfg;
}

const Rules kPieceRules{.stopEffectsOnPick = false,
                        .pickEndsTouch = true,
                        .onlyLastPicked = true,
                        .stopSparkWhileDragging = true,
                        .releaseClosesGate = false,
                        .homeFromScene = true,
                        .soundBeforePick = true};

const Table& roomTable() {
    static const Table table = {
        {.slot = 0,
         .kind = Kind::Tap,
         .touched = "select1",
         .start = {stopActions("select1")},
         .script = {wait(0.5f), play("main", "pour"), wait(1), pulse("grid/btn1"), enable(1), enable(2)}},
        {.slot = 1,
         .kind = Kind::Drag,
         .touched = "grid/btn1",
         .hitInParent = true,
         .dragged = "item1",
         .target = "dummy",
         .start = {stopActions("grid/btn1"), hide("grid/btn1"), show("item1")},
         .hint = Vec2(640, 250),
         .home = {800, 400},
         .restore = {hide("item1"), show("grid/btn1"), pulse("grid/btn1")},
         .script = {wait(0.4f), soundLoop(kKnife), wait(1.5f), celebrate(), hook("done")}},
        {.slot = 2,
         .kind = Kind::Drag,
         .touched = "cup",
         .target = "bowl",
         .start = {frame("main", 10)},
         .hint = Vec2(655, 190),
         .home = {300, 150},
         .restore = {loop("main", "blink")},
         .script = {wait(0.4f), play("main", "pour"), enableSub(0)}},
        {.slot = 0,
         .set = Set::Sub,
         .kind = Kind::Drag,
         .touched = "panel/piece",
         .target = "bowl",
         .start = {frame("main", 20)},
         .hint = Vec2(545, 430),
         .restore = {loop("main", "blink")},
         .script = {voice(), burst()},
         .runsOn = kOnLayer,
         .rules = &kPieceRules},
        // Never enabled: touching it must do nothing.
        {.slot = 3, .kind = Kind::Tap, .touched = "grid/btn2", .hitInParent = true, .script = {hook("done")}},
    };
    return table;
}

class Room : public ActivityScene {
public:
    static Room* create(PhysicsWorld* world) { return createAndInit<Room>(world); }
    Room() : ActivityScene(roomConfig()), machine(*this, roomTable(), "sounds/tool/speaking/") {}
    bool init(PhysicsWorld* world) { return initWithWorld(world); }

    StepMachine machine;
    int hookRuns = 0;

protected:
    void setUpActivity() override {
        machine.addTimeline("main", sceneTimeline);
        machine.setHook("done", [this] { ++hookRuns; });
        machine.bind(sceneNode, kRoom);
    }
    bool activityTouchBegan(Vec2 p, Touch* touch) override {
        machine.touchBegan(p, touch);
        return true;
    }
    void activityTouchMoved(Vec2 p, Touch* touch) override { machine.touchMoved(p, touch); }
    void activityTouchEnded(Vec2, Touch* touch) override { machine.touchEnded(touch); }
};

class StepMachineTest : public twtest::GameTest {
protected:
    // In the room with the banner closed and the gate open.
    Room* enter() {
        Scene* scene = Scene::createWithPhysics();
        room = Room::create(scene->getPhysicsWorld());
        scene->addChild(room);
        run(scene);
        closeBanner();
        advance(4.0 + kFrame - now());
        EXPECT_FALSE(room->promoOpen);
        EXPECT_TRUE(room->isSceneTouchEnable());
        return room;
    }

    Node* at(const char* path) const { return room->machine.node(path); }
    Node* inRoom(const char* path) const { return descendantByPath(room->sceneNode, path); }

    std::vector<std::string> timelineLog() const {
        std::vector<std::string> out;
        for (auto& e : events("timeline")) {
            if (e.contains("anim"))
                out.push_back(e["anim"].get<std::string>() + (e["loop"].get<bool>() ? " looped" : ""));
            else
                out.push_back("frame " + std::to_string(e["frame"].get<int>()));
        }
        return out;
    }

    bool gate() const { return UserDefault::getInstance()->getBoolForKey(keys::kTouchState, true); }

    Room* room = nullptr;
};

TEST_F(StepMachineTest, TapStepStartsAtOnceAndRunsItsScriptOnTheClock) {
    enter();
    room->toolEnabled[0] = true;
    clearTrace();
    tapNode("select1");
    EXPECT_FALSE(room->toolEnabled[0]) << "a tap step is cleared when it starts";
    EXPECT_EQ(events("stop-effects").size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{kSelection});
    EXPECT_EQ(at("select1")->getNumberOfRunningActions(), 1u) << "the intro's pulse is gone, the script runs";

    // Within a frame of 0.5 s and 1.5 s after the touch.
    const double touched = now() - kFrame;
    advance(touched + 0.5 - kFrame - now());
    EXPECT_TRUE(timelineLog().empty());
    advance(2 * kFrame);
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"pour"});
    advance(touched + 1.5 - kFrame - now());
    EXPECT_FALSE(room->toolEnabled[1]);
    advance(2 * kFrame);
    EXPECT_TRUE(room->toolEnabled[1]);
    EXPECT_EQ(at("grid/btn1")->getNumberOfRunningActions(), 1u) << "button 1 pulses";

    // Tapped again while its entry is clear: only the spark.
    clearTrace();
    tapNode("select1");
    EXPECT_TRUE(effects().empty());
}

TEST_F(StepMachineTest, ShelfButtonsAreHitInTheShelfsSpace) {
    enter();
    room->toolEnabled[1] = true;
    struct Case {
        Vec2 p;
        bool picks;
        const char* what;
    };
    // btn1 is (60..140, 260..340) in the shelf, which stands at (700, 100).
    const Case cases[] = {
        {{100, 300}, false, "the button's box taken as if it were in the layer's space"},
        {{762, 362}, true, "the lower-left corner, in the shelf"},
        {{838, 438}, true, "the upper-right corner, in the shelf"},
        {{800, 250}, false, "button 2, whose step is not enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTrace();
        down(c.p);
        EXPECT_EQ(room->toolHeld[1], c.picks);
        EXPECT_EQ(!at("grid/btn1")->isVisible(), c.picks);
        EXPECT_EQ(at("item1")->isVisible(), c.picks);
        EXPECT_EQ(room->handHint->isVisible(), c.picks);
        EXPECT_EQ(room->hookRuns, 0);
        room->toolHeld[1] = false;  // let go without the release, for the next case
        up(c.p);
        at("grid/btn1")->setVisible(true);
        at("item1")->setVisible(false);
        room->handHint->setVisible(false);
    }
}

TEST_F(StepMachineTest, ShelfFoodReleasedShortGoesBackToItsPulsingButton) {
    enter();
    room->toolEnabled[1] = true;
    down({800, 400});
    EXPECT_LT(room->handHint->getPosition().distance(Vec2(640, 250)), 6) << "shown there, wobbling";
    move({700, 300});
    EXPECT_EQ(at("item1")->getPosition(), Vec2(700, 300)) << "the food follows the finger";
    clearTrace();
    up({700, 300});
    EXPECT_FALSE(gate()) << "shut while the food slides home";
    EXPECT_FALSE(room->handHint->isVisible());
    EXPECT_EQ(events("stop-effects").size(), 1u);
    advance(0.2 - 2 * kFrame);
    EXPECT_FALSE(gate());
    EXPECT_TRUE(at("item1")->isVisible());
    advance(2 * kFrame);
    EXPECT_TRUE(gate()) << "open once the restore actions have run";
    EXPECT_FALSE(at("item1")->isVisible());
    EXPECT_TRUE(at("grid/btn1")->isVisible());
    EXPECT_EQ(at("grid/btn1")->getNumberOfRunningActions(), 1u) << "the same button pulses";
    EXPECT_TRUE(room->toolEnabled[1]) << "the step can be tried again";
    EXPECT_FALSE(room->toolHeld[1]);
}

TEST_F(StepMachineTest, DragReleasedShortSlidesHomeWithTouchesRefusedThenCanBePickedAgain) {
    enter();
    room->toolEnabled[2] = true;
    clearTrace();
    down({300, 150});
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"frame 10"}) << "the pick pose";
    move({300, 400});
    up({300, 400});
    advance(0.1);
    const Vec2 halfway = at("cup")->getPosition();
    EXPECT_GT(halfway.y, 150);
    EXPECT_LT(halfway.y, 400);
    // Refused by the prologue while it slides: no spark, no pick.
    down({300, 250});
    EXPECT_FALSE(room->tinySpark->isActive());
    EXPECT_FALSE(room->toolHeld[2]);
    up({300, 250});
    advance(0.1);
    EXPECT_EQ(at("cup")->getPosition(), Vec2(300, 150));
    EXPECT_EQ(timelineLog().back(), "blink looped");
    EXPECT_TRUE(gate());

    down({300, 150});
    EXPECT_TRUE(room->toolHeld[2]) << "picked again";
    up({300, 150});
}

TEST_F(StepMachineTest, DropWithTheFingerDownRunsTheScriptAndTheReleaseReturnsNothing) {
    enter();
    room->toolEnabled[2] = true;
    down({300, 150});
    move({380, 150});
    EXPECT_TRUE(room->toolHeld[2]) << "not yet touching the bowl (its box starts at 450)";
    move({425, 150});
    EXPECT_FALSE(room->toolHeld[2]);
    EXPECT_FALSE(room->toolEnabled[2]);
    EXPECT_FALSE(room->handHint->isVisible());
    clearTrace();
    up({425, 150});
    EXPECT_TRUE(gate());
    EXPECT_EQ(events("stop-effects").size(), 0u);
    advance(0.4);
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"pour"});
    EXPECT_EQ(at("cup")->getPosition(), Vec2(425, 150)) << "not snapped, not sent home";
    EXPECT_TRUE(room->machine.subEnabled[0]);
}

TEST_F(StepMachineTest, SubStepRulesPickFirstFollowAloneAndSlideHomeWithTouchesAccepted) {
    enter();
    room->machine.subEnabled[0] = true;
    room->toolEnabled[3] = true;  // would fire on the same touch, were the pick not the end of it
    at("grid/btn2")->setPosition(at("panel/piece")->getPosition() - inRoom("grid")->getPosition());
    inRoom("panel")->setVisible(true);
    const Vec2 home = at("panel/piece")->getPosition();
    room->playEffect(kKnife, true);
    clearTrace();
    down(home);
    EXPECT_TRUE(room->machine.subHeld[0]);
    EXPECT_EQ(room->machine.lastPicked(Set::Sub), 0);
    EXPECT_EQ(events("stop-effects").size(), 0u) << "effects play on";
    std::vector<std::string> order;
    for (auto& e : Trace::instance().events())
        if (e["ev"] == "effect" || e["ev"] == "timeline") order.push_back(e["ev"]);
    EXPECT_EQ(order, (std::vector<std::string>{"effect", "timeline"})) << "the sound, then the pose";
    EXPECT_EQ(room->hookRuns, 0) << "no later row is tested";
    move({250, 300});
    EXPECT_FALSE(room->tinySpark->isActive()) << "the spark stops while it is dragged";
    up({250, 300});
    EXPECT_TRUE(gate()) << "touches stay accepted during the slide";
    advance(0.2);
    EXPECT_EQ(at("panel/piece")->getPosition(), home) << "home is where the scene file had it";
    EXPECT_EQ(timelineLog().back(), "blink looped");
    EXPECT_TRUE(room->machine.subEnabled[0]);

    // Dropped: its script runs on the layer.
    down(home);
    move({470, 150});
    EXPECT_FALSE(room->machine.subEnabled[0]);
    advance(kFrame);
    EXPECT_TRUE(room->bigBurst->isActive());
    up({470, 150});
}

TEST_F(StepMachineTest, HiddenNodesTakeNoTouch) {
    enter();
    room->machine.subEnabled[0] = true;  // its panel is hidden
    down(at("panel/piece")->getPosition());
    EXPECT_FALSE(room->machine.subHeld[0]);
    up(at("panel/piece")->getPosition());
}

TEST_F(StepMachineTest, CelebrateStepPlaysOneOfNineClipsAtRandom) {
    enter();
    room->bigBurst->stopSystem();
    clearTrace();
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) room->machine.celebrateStep();
    EXPECT_EQ(events("stop-effects").size(), 60u);
    EXPECT_TRUE(room->bigBurst->isActive());
    for (const std::string& file : effects()) {
        ASSERT_EQ(file.rfind("sounds/tool/speaking/", 0), 0u) << file;
        heard.insert(file);
    }
    std::set<std::string> nine;
    for (int n = 0; n < 9; ++n) nine.insert("sounds/tool/speaking/" + std::to_string(n) + ".mp3");
    for (const std::string& file : heard) EXPECT_TRUE(nine.count(file)) << file;
    EXPECT_GE(heard.size(), 5u) << "chosen afresh each time";

    // The voice clip alone stops nothing.
    clearTrace();
    room->machine.voiceClip();
    EXPECT_EQ(events("stop-effects").size(), 0u);
    EXPECT_EQ(effects().size(), 1u);
}

// A table naming what the scene file lacks is an asset problem that names the file and
// the name; outside strict mode the machine carries on and the step is simply inert.
TEST_F(StepMachineTest, NamesTheSceneFileLacksAreReported) {
    enter();
    const Table badNode = {{.slot = 5, .kind = Kind::Tap, .touched = "grid/btn9", .script = {hook("nope")}}};
    const Table badAnim = {{.slot = 5, .kind = Kind::Tap, .touched = "select1", .script = {play("main", "dance")}}};
    const Table badFrame = {{.slot = 5, .kind = Kind::Tap, .touched = "select1", .start = {frame("main", 900)}}};
    struct Case {
        const Table* table;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {&badNode, {"steps.csb", "grid/btn9"}},
        {&badAnim, {"steps.csb", "dance"}},
        {&badFrame, {"steps.csb", "900"}},
    };
    for (const Case& c : cases) {
        StepMachine machine(*room, *c.table, "sounds/tool/speaking/");
        machine.addTimeline("main", room->sceneTimeline);
        try {
            machine.bind(room->sceneNode, kRoom);
            ADD_FAILURE() << "no asset error for " << c.mentions.back();
        } catch (const assets::AssetError& e) {
            for (const std::string& word : c.mentions) EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
    }

    assets::setStrict(false);
    StepMachine lenient(*room, badNode, "sounds/tool/speaking/");
    lenient.bind(room->sceneNode, kRoom);
    room->toolEnabled[5] = true;
    RefPtr<Touch> finger(new Touch(1, {800, 400}));
    finger->release();
    lenient.touchBegan({800, 400}, finger.get());
    lenient.touchMoved({800, 300}, finger.get());
    lenient.touchEnded(finger.get());
    EXPECT_TRUE(room->toolEnabled[5]) << "nothing to touch: the step stays as it was";
    bool logged = false;
    for (auto& e : events("log")) logged |= e["text"].get<std::string>().find("grid/btn9") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace

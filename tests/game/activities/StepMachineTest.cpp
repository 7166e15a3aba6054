// The guided-step machine on a small room of its own (tests/fixtures/scenes/steps.csb):
// a selector to tap, a shelf offset from the layer with two buttons, a cup to pour into a
// bowl, and a hidden panel with a piece that behaves like the doctor's bones.
#include <set>
#include <string>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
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

// The macro and the literal join at compile time into one path. The same string goes to bind(),
// and the bind test looks for "steps.csb" in the error text.
constexpr const char* kRoom = TW_TEST_FIXTURES "/scenes/steps.csb";
constexpr const char* kKnife = "sounds/tool/knife.mp3";
constexpr const char* kSelection = "sounds/selection.mp3";

// Copies the eating room's config and changes only the copy. rooms::named() gives null for a name
// the registry lacks, so "eating" must be registered before the first call. The static is built
// once and keeps its address, which roomRow() stores.
const ActivityConfig& roomConfig() {
    static const ActivityConfig cfg = [] {
        ActivityConfig c = *rooms::named("eating")->config;
        c.sceneFile = kRoom;
        c.bannerClosedIntro = false;
        c.idleLoop = false;
        c.girlNode = c.girlFile = nullptr;
        c.cast = {};
        return c;
    }();
    return cfg;
}

// How these flags show in a test: picking the piece stops no effects, plays the sound before the
// pose and ends the handling of that touch, so a later row under the same finger is not tried. The
// spark stops once the piece is dragged, and on a short release the gate stays open while the
// piece slides back to its place in the scene file. The row holds a pointer to this object, so it
// has to outlive the table.
const Rules kPieceRules{.stopEffectsOnPick = false,
                        .pickEndsTouch = true,
                        .onlyLastPicked = true,
                        .stopSparkWhileDragging = true,
                        .releaseClosesGate = false,
                        .homeFromScene = true,
                        .soundBeforePick = true};

// The rows unlock one another through their scripts: select1 enables Tool 1 and 2, and dropping
// the cup enables Sub 0. Slots are counted per set, so the Sub row's slot 0 is separate from
// select1's. No script enables slot 3; its "done" hook would raise hookRuns if its row ever fired.
// Row order matters too: the piece stands before btn2, so a pick that ends the touch keeps btn2
// from being tested.
Table roomSteps() {
    // Waits in a script add up. For select1, "pour" plays 0.5 s after the tap, and after the
    // further wait(1) button 1 starts to pulse and both drags are enabled at 1.5 s.
    return {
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
}

// Static because roomRow() hands out its address and the machine reads the steps for as long as
// the room lives.
const RoomTable& roomTable() {
    static const RoomTable room = {.voiceFolder = "sounds/tool/speaking/", .steps = roomSteps()};
    return room;
}

// The fixture's room: its table and a hook that counts.
class Room : public ActivityScene {
public:
    explicit Room(const rooms::Room& entry) : ActivityScene(entry) {}
    static Scene* createScene(const rooms::Room& row) { return makeScene<Room>(row); }
    int hookRuns = 0;

protected:
    // The hook must be set before the machine is bound: bind() refuses a table that names a hook
    // the room never set, and two rows here name "done".
    void addOwnNodes() override { machine.setHook("done", [this] { ++hookRuns; }); }
};

// The fixture calls create on this row directly and does not register it, so the selection does
// not offer the room. Config and table are held by address, which works because both are
// function-local statics.
const rooms::Room& roomRow() {
    static const rooms::Room row{.name = "steps",
                                 .sceneNumber = 0,
                                 .create = Room::createScene,
                                 .config = &roomConfig(),
                                 .table = &roomTable(),
                                 .next = nullptr,
                                 .button = {"steps"},
                                 .levelComplete = 0};
    return row;
}

// The machine's view of a room, for tables bound apart from any room: the calls it makes
// are counted, and the room's own layer is the stage.
class PlainRoom : public StepRoom {
public:
    // Keeps a plain pointer without taking ownership, so the stage node must outlive this object.
    explicit PlainRoom(Node* stage) : stage_(stage) {}
    Node* stage() override { return stage_; }
    // From here on the callbacks are empty. A machine bound to this room can run its checks and
    // touch handling without making a sound or moving the real room's gate, hint or spark.
    void sound(const char*, bool) override {}
    void stopSounds() override {}
    void openGate() override {}
    void closeGate() override {}
    void moveHint(Vec2) override {}
    void showHint(bool) override {}
    void burst() override {}
    void stopSpark() override {}
    void pulse(Node*) override {}
    void finished() override {}
    void stepsChanged() override {}

private:
    Node* stage_;
};

class StepMachineTest : public twtest::GameTest {
protected:
    // In the room with the banner closed and the gate open.
    Room* enter() {
        // The row is passed to its own create function, as that function takes the row it builds
        // from. The layer is the scene's first child.
        Scene* scene = roomRow().create(roomRow());
        room = dynamic_cast<Room*>(scene->getChildren().front());
        run(scene);
        closeBanner();
        // advance() takes a duration, so the time already spent is subtracted to land one frame
        // past 4 s on the clock, just after the poll that sees the banner closed and lets touches
        // in.
        advance(4.0 + kFrame - now());
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function returns a pointer.
        EXPECT_FALSE(room->promoOpen);
        EXPECT_TRUE(room->isSceneTouchEnable());
        return room;
    }

    // Looks the path up through the machine, so the tests see the same node the steps act on;
    // inRoom() walks the scene tree itself.
    Node* at(const char* path) const { return room->machine.node(path); }
    Node* inRoom(const char* path) const { return descendantByPath(room->sceneNode, path); }

    // Turns timeline events into short strings, in the order they happened: "pour" for a single
    // play, "blink looped" for a loop and "frame 10" for a jump to a pose. An event without "anim"
    // must carry "frame".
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

    // A key that has not been stored reads as true, so the gate counts as open until something
    // shuts it.
    bool gate() const { return Context::getCurrent().getUserDefault().getBoolForKey(keys::kTouchState, true); }

    Room* room = nullptr;
};

TEST_F(StepMachineTest, TapStepStartsAtOnceAndRunsItsScriptOnTheClock) {
    enter();
    room->machine.offer(steps::Set::Tool, 0);
    // Drops what entering the room traced, so the counts below start at the touch.
    clearTrace();
    tapNode("select1");
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 0)) << "a tap step is cleared when it starts";
    EXPECT_EQ(events("stop-effects").size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{kSelection});
    // stopActions has to run before the script starts. The script is itself an action on select1,
    // so stopping afterwards would remove it together with the pulse.
    EXPECT_EQ(at("select1")->getNumberOfRunningActions(), 1u) << "the intro's pulse is gone, the script runs";

    // Within a frame of 0.5 s and 1.5 s after the touch.
    const double touched = now() - kFrame;
    // Stops one frame short of 0.5 s after the touch, where "pour" must not have played. The two
    // frames that follow end one frame past it, so the start is pinned to within a frame on either
    // side.
    advance(touched + 0.5 - kFrame - now());
    EXPECT_TRUE(timelineLog().empty());
    advance(2 * kFrame);
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"pour"});
    advance(touched + 1.5 - kFrame - now());
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 1));
    advance(2 * kFrame);
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 1));
    EXPECT_EQ(at("grid/btn1")->getNumberOfRunningActions(), 1u) << "button 1 pulses";

    // Tapped again while its entry is clear: only the spark.
    clearTrace();
    tapNode("select1");
    EXPECT_TRUE(effects().empty());
}

TEST_F(StepMachineTest, ShelfButtonsAreHitInTheShelfsSpace) {
    enter();
    room->machine.offer(steps::Set::Tool, 1);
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
    // With the shelf at (700, 100), btn1 covers (760..840, 360..440) in the layer. So (762, 362)
    // becomes (62, 262) in the shelf and hits, while (100, 300) would hit only if the shelf's
    // offset were ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTrace();
        down(c.p);
        EXPECT_EQ(room->machine.held(steps::Set::Tool, 1), c.picks);
        EXPECT_EQ(!at("grid/btn1")->isVisible(), c.picks);
        EXPECT_EQ(at("item1")->isVisible(), c.picks);
        EXPECT_EQ(room->handHint->isVisible(), c.picks);
        // Button 2's script is nothing but the hook, so a tap on it that wrongly fired would show
        // here.
        EXPECT_EQ(room->hookRuns, 0);
        up(c.p);
        // Longer than the 0.2 s slide, so the next case starts with the button back and the gate
        // open.
        advance(0.25);  // a picked food slides home and its button comes back
    }
}

TEST_F(StepMachineTest, ShelfFoodReleasedShortGoesBackToItsPulsingButton) {
    enter();
    room->machine.offer(steps::Set::Tool, 1);
    // (800, 400) is (100, 300) in the shelf, the centre of btn1.
    down({800, 400});
    EXPECT_LT(room->handHint->getPosition().distance(Vec2(640, 250)), 6) << "shown there, wobbling";
    move({700, 300});
    EXPECT_EQ(at("item1")->getPosition(), Vec2(700, 300)) << "the food follows the finger";
    // The pick stops the effects as well, so the trace is cleared to count only the stop made by
    // the release.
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
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 1)) << "the step can be tried again";
    EXPECT_FALSE(room->machine.held(steps::Set::Tool, 1));
}

TEST_F(StepMachineTest, DragReleasedShortSlidesHomeWithTouchesRefusedThenCanBePickedAgain) {
    enter();
    room->machine.offer(steps::Set::Tool, 2);
    clearTrace();
    down({300, 150});
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"frame 10"}) << "the pick pose";
    move({300, 400});
    up({300, 400});
    advance(0.1);
    // Halfway through the 0.2 s slide. The checks ask only that the cup lies between the two ends,
    // so they do not fix the easing.
    const Vec2 halfway = at("cup")->getPosition();
    EXPECT_GT(halfway.y, 150);
    EXPECT_LT(halfway.y, 400);
    // Refused by the prologue while it slides: no spark, no pick.
    down({300, 250});
    EXPECT_FALSE(room->tinySpark->isActive());
    EXPECT_FALSE(room->machine.held(steps::Set::Tool, 2));
    up({300, 250});
    // Completes the 0.2 s, after which the cup is exactly home and its restore loop has started.
    advance(0.1);
    EXPECT_EQ(at("cup")->getPosition(), Vec2(300, 150));
    EXPECT_EQ(timelineLog().back(), "blink looped");
    EXPECT_TRUE(gate());

    down({300, 150});
    EXPECT_TRUE(room->machine.held(steps::Set::Tool, 2)) << "picked again";
    up({300, 150});
}

TEST_F(StepMachineTest, DropWithTheFingerDownRunsTheScriptAndTheReleaseReturnsNothing) {
    enter();
    room->machine.offer(steps::Set::Tool, 2);
    down({300, 150});
    move({380, 150});
    EXPECT_TRUE(room->machine.held(steps::Set::Tool, 2)) << "not yet touching the bowl (its box starts at 450)";
    // The drop happens on the move, with the finger still down: it needs the cup's box to meet the
    // bowl's, not the finger to reach it. At x = 425 the cup's right side has passed 450.
    move({425, 150});
    EXPECT_FALSE(room->machine.held(steps::Set::Tool, 2));
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 2));
    EXPECT_FALSE(room->handHint->isVisible());
    // The drop already ended the hold, so the release below finds nothing to send home: the gate
    // stays open and no effects are stopped.
    clearTrace();
    up({425, 150});
    EXPECT_TRUE(gate());
    EXPECT_EQ(events("stop-effects").size(), 0u);
    advance(0.4);
    EXPECT_EQ(timelineLog(), std::vector<std::string>{"pour"});
    EXPECT_EQ(at("cup")->getPosition(), Vec2(425, 150)) << "not snapped, not sent home";
    EXPECT_TRUE(room->machine.enabled(steps::Set::Sub, 0));
}

TEST_F(StepMachineTest, SubStepRulesPickFirstFollowAloneAndSlideHomeWithTouchesAccepted) {
    enter();
    room->machine.offer(steps::Set::Sub, 0);
    // No script offers this row; the test does, so that only the end of the touch at the pick can
    // keep it from firing.
    room->machine.offer(steps::Set::Tool, 3);  // would fire on the same touch, were the pick not the end of it
    // btn2's position is relative to the shelf, so the shelf's position is subtracted to put the
    // button right under the piece in the layer.
    at("grid/btn2")->setPosition(at("panel/piece")->getPosition() - inRoom("grid")->getPosition());
    inRoom("panel")->setVisible(true);
    const Vec2 home = at("panel/piece")->getPosition();
    room->playEffect(kKnife, true);
    clearTrace();
    down(home);
    EXPECT_TRUE(room->machine.held(steps::Set::Sub, 0));
    EXPECT_EQ(room->machine.lastPicked(Set::Sub), 0);
    EXPECT_EQ(events("stop-effects").size(), 0u) << "effects play on";
    // Keeps just the effects and timeline events, in trace order, to show that soundBeforePick
    // puts the sound ahead of frame 20.
    std::vector<std::string> order;
    for (auto& e : Context::getCurrent().getTrace().events())
        if (e["ev"] == "effect" || e["ev"] == "timeline") order.push_back(e["ev"]);
    EXPECT_EQ(order, (std::vector<std::string>{"effect", "timeline"})) << "the sound, then the pose";
    EXPECT_EQ(room->hookRuns, 0) << "no later row is tested";
    move({250, 300});
    EXPECT_FALSE(room->tinySpark->isActive()) << "the spark stops while it is dragged";
    up({250, 300});
    EXPECT_TRUE(gate()) << "touches stay accepted during the slide";
    advance(0.2);
    // The row gives no .home; homeFromScene makes the machine use the position the node had in the
    // file.
    EXPECT_EQ(at("panel/piece")->getPosition(), home) << "home is where the scene file had it";
    EXPECT_EQ(timelineLog().back(), "blink looped");
    EXPECT_TRUE(room->machine.enabled(steps::Set::Sub, 0));

    // Dropped: its script runs on the layer.
    down(home);
    move({470, 150});
    EXPECT_FALSE(room->machine.enabled(steps::Set::Sub, 0));
    // The script has no waits, so one frame is enough for its voice clip and burst.
    advance(kFrame);
    EXPECT_TRUE(room->bigBurst->isActive());
    up({470, 150});
}

TEST_F(StepMachineTest, HiddenNodesTakeNoTouch) {
    enter();
    room->machine.offer(steps::Set::Sub, 0);  // its panel is hidden
    // The piece itself is not hidden, its parent panel is: the touch test has to look at the
    // ancestors too.
    down(at("panel/piece")->getPosition());
    EXPECT_FALSE(room->machine.held(steps::Set::Sub, 0));
    up(at("panel/piece")->getPosition());
}

TEST_F(StepMachineTest, CelebrateStepPlaysOneOfNineClipsAtRandom) {
    enter();
    // Stopped first, so that an active burst at the end can only come from celebrateStep().
    room->bigBurst->stopSystem();
    clearTrace();
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) room->machine.celebrateStep();
    EXPECT_EQ(events("stop-effects").size(), 60u);
    EXPECT_TRUE(room->bigBurst->isActive());
    for (const std::string& file : effects()) {
        // rfind with position 0 matches only at the start of the string, so this is a prefix test
        // against the table's voiceFolder.
        ASSERT_EQ(file.rfind("sounds/tool/speaking/", 0), 0u) << file;
        heard.insert(file);
    }
    std::set<std::string> nine;
    for (int n = 0; n < 9; ++n) nine.insert("sounds/tool/speaking/" + std::to_string(n) + ".mp3");
    for (const std::string& file : heard) EXPECT_TRUE(nine.count(file)) << file;
    // With nine equally likely clips, 60 independent draws give four or fewer different ones with
    // a chance of about 1 in 10^19, so the check does not fail by bad luck.
    EXPECT_GE(heard.size(), 5u) << "chosen afresh each time";

    // The voice clip alone stops nothing.
    clearTrace();
    room->machine.voiceClip();
    EXPECT_EQ(events("stop-effects").size(), 0u);
    EXPECT_EQ(effects().size(), 1u);
}

// What the child may do at any moment: each offered step, what to touch and where a drag
// must go; a held item, or a node that cannot be seen, is not waiting.
TEST_F(StepMachineTest, WaitingNamesWhatToTouchAndWhereItGoes) {
    enter();
    // The room's intro has already offered slot 0 by now; it is withdrawn so the list starts
    // empty.
    room->machine.withdraw(Set::Tool, 0);
    EXPECT_TRUE(room->machine.waiting().empty());
    room->machine.offer(Set::Tool, 0);
    room->machine.offer(Set::Tool, 2);
    room->machine.offer(Set::Sub, 0);  // its panel is hidden
    auto names = [this] {
        std::vector<std::string> out;
        // A tap step has no target and is printed with "-"; a drag names the node it must reach.
        for (const StepMachine::Waiting& w : room->machine.waiting())
            out.push_back(w.touch->getName() + ">" + (w.target ? w.target->getName() : "-"));
        return out;
    };
    // Sub 0 is offered but missing from the list, because its panel is hidden.
    EXPECT_EQ(names(), (std::vector<std::string>{"select1>-", "cup>bowl"}));
    down({300, 150});
    EXPECT_EQ(names(), (std::vector<std::string>{"select1>-"})) << "the cup is in the hand";
    up({300, 150});
}

// bind() checks the whole table before anything plays: a name the scene file lacks, or a
// table that could never play as written, is an asset problem that names the file and what
// is wrong; outside strict mode the machine carries on and the step is simply inert.
TEST_F(StepMachineTest, BindRejectsWhatTheRoomCouldNotPlay) {
    enter();
    // Builds a one-touch step in slot 5, so each case below differs from a sound table in one
    // point only.
    auto tap = [](const char* touched, Script start, Script script) {
        return Step{.slot = 5, .kind = Kind::Tap, .touched = touched, .hitInParent = true, .start = std::move(start),
                    .script = std::move(script)};
    };
    struct Case {
        const char* what;
        RoomTable table;
        std::vector<std::string> mentions;  // empty: accepted
    };
    // The last two cases hide the same shelf in the set-up. The first is refused because no step
    // ever shows the shelf again, so btn1 could not be touched; the second passes because
    // select1's script shows it.
    const Case cases[] = {
        {"a node the file lacks", {.voiceFolder = "", .steps = {tap("grid/btn9", {}, {})}}, {"steps.csb", "grid/btn9"}},
        {"an animation the timeline lacks", {.voiceFolder = "", .steps = {tap("select1", {}, {play("main", "dance")})}},
         {"steps.csb", "dance"}},
        {"a frame beyond the timeline", {.voiceFolder = "", .steps = {tap("select1", {frame("main", 900)}, {})}},
         {"steps.csb", "900"}},
        {"a hook the room never set", {.voiceFolder = "", .steps = {tap("select1", {}, {hook("nope")})}}, {"nope"}},
        {"a wait inside start actions", {.voiceFolder = "", .steps = {tap("select1", {wait(1)}, {})}},
         {"start", "waits"}},
        {"a wait in the set-up", {.voiceFolder = "", .setUp = {hide("cup"), wait(1)}}, {"set-up", "waits"}},
        {"a non-emitter given to restart", {.voiceFolder = "", .steps = {tap("select1", {}, {restart("cup")})}},
         {"cup", "not a particle emitter"}},
        {"a step beyond the flags", {.voiceFolder = "", .steps = {tap("select1", {}, {enable(64)})}}, {"64"}},
        {"a shelf the set-up hides and no step shows", {.voiceFolder = "", .setUp = {hide("grid")},
                                                        .steps = {tap("grid/btn1", {}, {})}},
         {"grid/btn1", "hidden"}},
        {"a shelf hidden until a step shows it", {.voiceFolder = "", .setUp = {hide("grid")},
                                                  .steps = {tap("select1", {}, {show("grid")}), tap("grid/btn1", {}, {})}},
         {}},
    };
    PlainRoom plain(room);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepMachine machine(plain, c.table);
        // Has to come before bind(), which checks "dance" and frame 900 against the timeline added
        // under this name.
        machine.addTimeline("main", room->sceneTimeline);
        try {
            machine.bind(room->sceneNode, kRoom);
            // Reached only when bind() did not throw, so a case that lists words fails here. A
            // case without words fails in the catch below if it is refused.
            EXPECT_TRUE(c.mentions.empty()) << "no asset error";
        } catch (const assets::AssetError& e) {
            EXPECT_FALSE(c.mentions.empty()) << e.what();
            for (const std::string& word : c.mentions) EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
        // bind() runs the set-up, which in the accepted case hides the shelf. The scene nodes are
        // shared by all cases, so it is shown again for whatever comes next.
        inRoom("grid")->setVisible(true);
    }

    // From here on a bad table is written to the log instead of thrown, so bind() returns and the
    // machine can be used.
    assets::setStrict(false);
    const RoomTable badNode = {.voiceFolder = "", .steps = {tap("grid/btn9", {}, {hook("nope")})}};
    StepMachine lenient(plain, badNode);
    lenient.bind(room->sceneNode, kRoom);
    lenient.offer(Set::Tool, 5);
    RefPtr<Touch> finger(new Touch(1, {800, 400}));
    // Gives up the reference that came with new, leaving the RefPtr as the owner.
    finger->release();
    // A whole touch, down, move and up, at the place where btn1 stands. A tap step that had found
    // its node would have cleared its flag at the first call.
    lenient.touchBegan({800, 400}, finger.get());
    lenient.touchMoved({800, 300}, finger.get());
    lenient.touchEnded(finger.get());
    EXPECT_TRUE(lenient.enabled(Set::Tool, 5)) << "nothing to touch: the step stays as it was";
    bool logged = false;
    for (auto& e : events("log")) logged |= e["text"].get<std::string>().find("grid/btn9") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace

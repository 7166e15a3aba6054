#include "game/promotion/exitMenu.h"

#include <string>

#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/MainMenu.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;
using twtest::kFrame;

namespace {

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }
// A missing key counts as false, so EXPECT_TRUE on this needs a value that was really written.
bool stored(const char* key) { return store()->getBoolForKey(key, false); }

// Stands in for an activity: it honours the gate and counts what it is given.
class GatedLayer : public Layer {
public:
    static GatedLayer* create() { return createAndInit<GatedLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            // Counted before the gate is read, so that a touch which arrives and is refused can be
            // told from one that never arrives.
            ++heard;
            // A missing flag means an open gate here, the opposite default to stored().
            if (!store()->getBoolForKey(keys::kTouchState, true)) return false;
            ++accepted;
            return true;
        };
        Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        auto* dialog = exitMenu::createExitMenu(nullptr, this);
        // open() looks the dialog up by this name, whichever host it runs in.
        dialog->setName("exitLayer");
        dialog->setGlobalZOrder(10);
        addChild(dialog, 30);
    }
    int heard = 0, accepted = 0;
};

enum class Host { MainMenu, Activity };

class ExitMenuTest : public twtest::GameTest {
protected:
    // With the main menu as host, activity stays null; only tests that open the activity may use
    // it.
    void open(Host host) {
        store()->setBoolForKey(keys::kCookiesShow, true);
        Scene* scene;
        if (host == Host::MainMenu) {
            scene = MainMenu::createScene();
        } else {
            scene = Scene::create();
            activity = GatedLayer::create();
            scene->addChild(activity);
        }
        run(scene);
        dialog = dynamic_cast<exitMenu*>(node("exitLayer"));
        ASSERT_NE(dialog, nullptr);
        advance(3.0);
        clearTrace();
    }
    // Takes an absolute time on the clock of now(), so the frames used by taps and keys do not add
    // up over several checks. The time must still lie ahead.
    void at(double t) { advance(t - now()); }
    Vec2 centre(const std::string& path) {
        Rect box = twtest::worldBox(node(path));
        return Vec2(box.getMidX(), box.getMidY());
    }

    twtest::StubApp app;
    exitMenu* dialog = nullptr;
    GatedLayer* activity = nullptr;
};

struct ToggleCase {
    Host host;
    int key;
    const char* name;
};

class ExitMenuToggleTest : public ExitMenuTest, public ::testing::WithParamInterface<ToggleCase> {};

// The gate closes together with the opening of the dialog but opens again only 1.5 s after the
// closing key, while the exit flag and the shade go at once.
TEST_P(ExitMenuToggleTest, TwoPressesOpenAndCloseAndTheGateOpensOneAndAHalfSecondsLater) {
    open(GetParam().host);
    EXPECT_TRUE(stored(keys::kTouchState));
    key(GetParam().key);
    EXPECT_TRUE(dialog->dialogShown);
    EXPECT_TRUE(stored(keys::kExitVisible));
    // Read with true as the default, so this passes only if false was really stored; stored()
    // would also pass on a missing key.
    EXPECT_FALSE(store()->getBoolForKey(keys::kTouchState, true));
    EXPECT_TRUE(node("shadeNode")->isVisible());
    EXPECT_EQ(count("timeline", "anim", "exitIn"), 1);

    advance(1.0);
    double t0 = now();
    key(GetParam().key);
    EXPECT_FALSE(dialog->dialogShown);
    EXPECT_FALSE(stored(keys::kExitVisible)) << "the key clears it at once";
    EXPECT_FALSE(node("shadeNode")->isVisible());
    EXPECT_EQ(count("timeline", "anim", "exitOut"), 1);
    // With t0 at 5.0 the gate must still be shut two frames before 6.5 and open one frame after
    // it.
    at(t0 + 1.5 - 2 * kFrame);
    EXPECT_FALSE(stored(keys::kTouchState));
    at(t0 + 1.5 + kFrame);
    EXPECT_TRUE(stored(keys::kTouchState));
}

// Both keys run against both hosts, so neither key may depend on which scene carries the dialog.
INSTANTIATE_TEST_SUITE_P(Keys, ExitMenuToggleTest,
                         ::testing::Values(ToggleCase{Host::MainMenu, 6, "MainMenuBack"},
                                           ToggleCase{Host::MainMenu, 7, "MainMenuBackspace"},
                                           ToggleCase{Host::Activity, 6, "ActivityBack"},
                                           ToggleCase{Host::Activity, 7, "ActivityBackspace"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExitMenuTest, OtherKeysLeaveTheDialogAlone) {
    open(Host::Activity);
    key(static_cast<int>(KeyCode::F11));
    EXPECT_FALSE(dialog->dialogShown);
    // Counting the writes is stricter than reading the flag: even storing the same value again
    // would show.
    EXPECT_EQ(count("setting", "key", keys::kExitVisible), 0);
}

TEST_F(ExitMenuTest, NoKeepsExitVisibleForATenthOfASecond) {
    open(Host::Activity);
    key(6);
    advance(1.0);
    double t0 = now();
    tapNode("dialogNode/text/no");
    EXPECT_FALSE(dialog->dialogShown);
    EXPECT_EQ(count("timeline", "anim", "exitOut"), 1);
    // Here the answer differs from the key, which clears the flag at once. With the tap at 5.0 the
    // flag is gone just after 5.1, and the gate opens at 6.5 as it does after the key.
    EXPECT_TRUE(stored(keys::kExitVisible));
    at(t0 + 0.1 + kFrame);
    EXPECT_FALSE(stored(keys::kExitVisible));
    at(t0 + 1.5 - 2 * kFrame);
    EXPECT_FALSE(stored(keys::kTouchState));
    at(t0 + 1.5 + kFrame);
    EXPECT_TRUE(stored(keys::kTouchState));
}

// The open dialog takes every touch, also over the main menu, which ignores the gate.
TEST_F(ExitMenuTest, NoTapReachesTheMainMenuWhileTheDialogIsOpen) {
    open(Host::MainMenu);
    key(6);
    advance(1.0);
    // The taps go to points on the canvas and not to nodes by name, as a finger would, so whatever
    // lies on top gets them. The two seconds that follow give a delayed reaction time to show up
    // in the trace.
    for (const char* button : {"rateusbtn", "moreFun", "playBtn", "soundItem"}) tap(centre(button));
    advance(2.0);
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 0);
    EXPECT_EQ(count("setting", "key", keys::kMoreAppClick), 0);
    EXPECT_EQ(count("timeline", "anim", "outGoing"), 0);
    EXPECT_EQ(count("setting", "key", keys::kSoundState), 0);
    // Closed again, the menu answers.
    tapNode("dialogNode/text/no");
    // Longer than the 1.5 s for which touches are held back after closing.
    advance(2.0);
    tap(centre("rateusbtn"));
    EXPECT_EQ(count("timeline", "anim", "rateusShow"), 1);
}

// Taps reach the main menu under the open dialog, so an answer must not lie over a menu button.
TEST_F(ExitMenuTest, AnswersOverTheMainMenuLieClearOfItsButtons) {
    open(Host::MainMenu);
    key(6);
    advance(1.0);
    // Checks all ten pairs of answer and button. overlaps() compares strictly, so boxes that only
    // share an edge pass.
    for (const char* answer : {"dialogNode/text/yes", "dialogNode/text/no"})
        for (const char* button : {"playBtn", "moreFun", "title", "privacybtn", "rateusbtn"})
            EXPECT_FALSE(twtest::overlaps(twtest::worldBox(node(answer)), twtest::worldBox(node(button))))
                << answer << " lies over " << button;
}

TEST_F(ExitMenuTest, AnActivityHearsNoTapWhileTheDialogIsOpen) {
    open(Host::Activity);
    tap(Vec2(100, 600));
    EXPECT_EQ(activity->accepted, 1);
    key(6);
    advance(1.0);
    tap(Vec2(100, 600));
    // heard stays at 1, not just accepted: the dialog took the second tap before the activity's
    // listener was asked, so the gate was not what stopped it.
    EXPECT_EQ(activity->heard, 1);
    EXPECT_FALSE(stored(keys::kTouchState));
}

TEST_F(ExitMenuTest, YesEndsTheGameWithStatusZero) {
    // Starts at -1 so that a terminator that never ran cannot be mistaken for an exit with status
    // 0.
    int status = -1;
    // Records the exit code in place of ending the process, so the test can go on and look at what
    // was left behind.
    Context::getCurrent().setTerminator([&](int code) { status = code; });
    open(Host::Activity);
    key(6);
    advance(1.0);
    tapNode("dialogNode/text/yes");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(stored(keys::kExitVisible));
    EXPECT_TRUE(Context::getCurrent().getDirector().isEndRequested());
    auto exits = events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["code"], 0);
}

// The buttons are tested by place alone, so the closed pose must keep them out of reach.
TEST_F(ExitMenuTest, ClosedDialogLeavesTheButtonsOutOfReach) {
    int status = -1;
    Context::getCurrent().setTerminator([&](int code) { status = code; });
    open(Host::Activity);
    key(6);
    advance(1.0);
    // Measured while the dialog is open, because the closed pose moves the buttons. Looking them
    // up after closing would give their new places and miss the point of the test.
    Vec2 yes = centre("dialogNode/text/yes"), no = centre("dialogNode/text/no");
    key(6);
    advance(1.0);
    clearTrace();
    tap(yes);
    tap(no);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count("timeline", "anim", "exitOut"), 0);
}

TEST_F(ExitMenuTest, ADialogThatIsGoneNoLongerHearsTheBackKey) {
    open(Host::Activity);
    dialog->removeFromParent();
    // The removed dialog may already be destroyed, so the pointer is not kept.
    dialog = nullptr;
    frames(2);
    key(6);
    // No write at all to either flag shows that the key listener went away with the dialog.
    // Reading the values would not tell, since a second press could have put them back.
    EXPECT_EQ(count("setting", "key", keys::kExitVisible), 0);
    EXPECT_EQ(count("setting", "key", keys::kTouchState), 0);
}

} // namespace

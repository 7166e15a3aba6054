// The grown-ups' question in front of every link that leaves the game.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/services/ParentalGate.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

// A screen under the gate that counts the touches and back keys it hears.
class Screen : public Layer {
public:
    // The caller gets an autoreleased layer and must add it to a scene to keep it. The key
    // listener is tied to the layer, whose pointer its callback captures.
    static Screen* create() {
        auto* s = new Screen();
        s->autorelease();
        s->init();
        s->addTouchListener(true);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [s](KeyCode, Event*) { ++s->keys; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, s);
        return s;
    }
    // Only the start of a touch is counted, so one tap adds exactly 1.
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
    int touches = 0, keys = 0;
};

// Each test starts with the gate installed over a running screen, and the gate is taken out again
// before the base fixture ends the scenes.
class ParentalGateTest : public twtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Scene* s = Scene::create();
        screen = Screen::create();
        s->addChild(screen);
        run(s);
        ParentalGate::install(true);
    }
    void TearDown() override {
        ParentalGate::install(false);
        GameTest::TearDown();
    }
    // The game asks for a link, as the rate-us card does.
    void ask(const std::string& url = "https://example.org/app") {
        // open() reports true although the gate only puts its question up; the frame after it lets
        // the gate appear. A failed ASSERT here leaves ask() alone, not the calling test.
        ASSERT_TRUE(UrlOpener::instance().open(url));
        frames(1);
    }
    // The states come in the order they were traced, so a comparison checks both the sequence and
    // that nothing was added.
    std::vector<std::string> gateStates() const {
        std::vector<std::string> out;
        for (auto& e : events("gate")) out.push_back(e["state"]);
        return out;
    }
    twtest::StubApp app;
    Screen* screen = nullptr;
};

// Every row plays a whole round: ask, act, check the trace, then see that the screen hears touches
// again. The rows share one scene, so each must leave no gate behind.
TEST_F(ParentalGateTest, OnlyTheRightAnswerOpensTheLinkAndNothingUnderTheGateHears) {
    struct Case {
        const char* what;
        // The first one set wins: a button name, then a point other than (0, 0), then the back
        // key.
        const char* button;  // tapped; or else the point, or else the back key
        Vec2 point;
        bool opens;
        const char* state;  // "" while the gate stays up
    };
    const Case cases[] = {
        {"right answer", "gateRight", {}, true, "passed"},
        {"wrong answer", "gateWrong1", {}, false, "closed"},
        {"other wrong answer", "gateWrong2", {}, false, "closed"},
        {"tap beside the card", nullptr, {60, 60}, false, "closed"},
        {"tap on the card's words", nullptr, {480, 140}, false, ""},
        {"back key", nullptr, {}, false, "closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Events pile up over the test, so without this the second row would find the first row's
        // states too.
        clearTrace();
        screen->touches = screen->keys = 0;
        ask();
        ASSERT_NE(ParentalGate::current(), nullptr);
        // The question is up but unanswered: exactly one state and no opened link.
        EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
        EXPECT_TRUE(events("open").empty()) << "nothing opens before the answer";

        if (c.button) tapNode(c.button);
        else if (c.point != Vec2()) tap(c.point);
        else key(6);
        frames(1);
        auto opens = events("open");
        // An ASSERT, since the next check reads opens[0].
        ASSERT_EQ(opens.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opens[0]["url"], "https://example.org/app");
        }
        // An empty state marks the row where the tap lands on the card itself, which neither
        // answers nor closes.
        if (*c.state) {
            EXPECT_EQ(gateStates(), (std::vector<std::string>{"shown", c.state}));
            EXPECT_EQ(ParentalGate::current(), nullptr);
            EXPECT_EQ(node("parentalGate"), nullptr);
        } else {
            EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
            ASSERT_NE(ParentalGate::current(), nullptr);
            // A tap beside the card closes it, as an earlier row checks. Left up, the gate would
            // swallow the tap below and drop the next row's ask.
            tap(Vec2(60, 60));  // leave it for the next case
            frames(1);
        }
        // Checked after all the gate's taps, the closing one included, and before the tap meant
        // for the screen.
        EXPECT_EQ(screen->touches, 0) << "the screen under the gate heard a touch";
        EXPECT_EQ(screen->keys, 0) << "the screen under the gate heard the key";
        // Everything under it works again once it has gone.
        tap(Vec2(60, 60));
        frames(1);
        // Exactly 1: the tap got through, and none of the earlier ones arrived late.
        EXPECT_EQ(screen->touches, 1);
    }
}

// Several fixed seeds give different questions, yet any failure can be repeated from the seed in
// its message.
TEST_F(ParentalGateTest, AnswersAreBigDifferentAndOnlyOneIsTheSum) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        // Seeded before the ask, because the numbers are drawn for the new question.
        Random::instance().seed(seed);
        ask();
        ParentalGate* gate = ParentalGate::current();
        ASSERT_NE(gate, nullptr);
        // The pointer belongs to the gate, so it is read only while that gate is up.
        const int* a = gate->answers();
        EXPECT_TRUE(a[0] != a[1] && a[1] != a[2] && a[0] != a[2]);
        int right = 0;
        // Each comparison adds 0 or 1. A total of 1 means the sum is offered, and offered once.
        for (int i = 0; i < 3; ++i) right += a[i] == gate->sum();
        EXPECT_EQ(right, 1);
        EXPECT_GE(gate->sum(), 9);  // the sums asked run from 9 to 16
        EXPECT_LE(gate->sum(), 16);
        for (const char* name : {"gateRight", "gateWrong1", "gateWrong2"}) {
            // Measured in world coordinates, so the scale of any parent counts towards the 80 by
            // 80 minimum and the 960 by 640 bounds.
            Rect box = twtest::worldBox(node(name));
            EXPECT_GE(box.size.width, 80) << name;
            EXPECT_GE(box.size.height, 80) << name;
            EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 960 && box.getMinY() >= 0 && box.getMaxY() <= 640);
        }
        tap(Vec2(60, 60));
        frames(1);
    }
}

// A dropped ask still returns true and leaves its "url" event; it adds neither a second "shown"
// nor an opened link.
TEST_F(ParentalGateTest, ASecondAskWhileUpIsDroppedAndASceneChangeClosesIt) {
    ask("https://example.org/one");
    ASSERT_TRUE(UrlOpener::instance().open("https://example.org/two"));
    frames(1);
    EXPECT_EQ(gateStates(), std::vector<std::string>{"shown"});
    EXPECT_EQ(events("url").size(), 2u) << "both asks are in the trace";

    // Losing its scene counts as closing without an answer: the state is traced, the link stays
    // shut and current() is null again.
    Director::getInstance()->replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(gateStates(), (std::vector<std::string>{"shown", "closed"}));
    EXPECT_TRUE(events("open").empty());
    EXPECT_EQ(ParentalGate::current(), nullptr);
}

// A refused address returns false before the gate is involved. With the gate out, an accepted one
// opens inside the call to open().
TEST_F(ParentalGateTest, TurnedOffLinksOpenAtOnceAndDroppedLinksNeverShowIt) {
    EXPECT_FALSE(UrlOpener::instance().open("file:///etc/passwd"));
    frames(1);
    EXPECT_TRUE(gateStates().empty());

    ParentalGate::install(false);
    ASSERT_TRUE(UrlOpener::instance().open("market://details?id=com.example.app"));
    // No frame is stepped since open(), so a link opened only by a later frame would be missing
    // here.
    auto urls = events("url"), opens = events("open");
    ASSERT_EQ(opens.size(), 1u);
    // The market address is opened as its web page, with the id carried over.
    EXPECT_EQ(opens[0]["url"], "https://play.google.com/store/apps/details?id=com.example.app");
    // back() picks the latest ask, whatever the refused one left in the trace.
    EXPECT_DOUBLE_EQ(opens[0]["t"].get<double>(), urls.back()["t"].get<double>());
    EXPECT_TRUE(gateStates().empty());
}

} // namespace
